#include "foundation/YStringBuffer.h"

#include <algorithm>

void YStringBuffer::Flush()
{
    if (m_count == 0)
        return;
    // The gathered run ends at its first zero unit: what follows it in the run is
    // dropped (the formatter, its main user, never gathers one).
    const char16_t* end = std::find(m_chars, m_chars + m_count, u'\0');
    const int32_t taken = static_cast<int32_t>(end - m_chars);
    m_count = 0;
    if (taken == 0)
        return;
    int32_t length = m_target->Length();
    m_target->Reserve(length + taken + 1);
    std::copy_n(m_chars, taken, m_target->GetBuffer() + length);
    m_target->SetLength(length + taken);
}
