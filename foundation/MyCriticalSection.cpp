#include "foundation/MyCriticalSection.h"

bool CMyCriticalSection::Lock(int /*timeoutMs: a critical section always waits*/)
{
    m_section.lock();
    return true;
}

bool CMyCriticalSection::Unlock(int /*argument*/)
{
    m_section.unlock();
    return true;
}
