/*
 * Allocates a day's full minute records and marks each as unwritten.
 */
#include "marketdata/UptrendItem.h"

#include <cstring>

MinuteBuffer::MinuteBuffer() : records(kCapacity)
{
    std::memset(records.data(), 0xFF, records.size() * sizeof(UptrendItem));
}
