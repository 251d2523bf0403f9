#include "foundation/YStringBuffer.h"

#include <algorithm>

void YStringBuffer::Flush()
{
    if (m_count == 0)
        return;
    int32_t length = m_target->Length();
    m_target->Reserve(length + m_count + 1);
    std::copy(m_chars, m_chars + m_count, m_target->GetBuffer() + length);
    m_target->SetLength(length + m_count);
    m_count = 0;
}
