/*
 * Copies id, UUID and UU time between items; assignment keeps the target's first two words.
 */
#include "outside/qkconnect/ItemBase.h"

CItemBase::CItemBase(const CItemBase& other) : m_uID(other.m_uID), m_uUUID(other.m_uUUID), m_nUUTime(other.m_nUUTime) {}

CItemBase& CItemBase::operator=(const CItemBase& other)
{
    m_uID = other.m_uID;
    m_uUUID = other.m_uUUID;
    m_nUUTime = other.m_nUUTime;
    return *this;
}
