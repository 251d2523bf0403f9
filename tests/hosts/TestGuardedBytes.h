#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

// Bytes a host hands over that end right where an inaccessible page begins: a read or a write
// one byte past them stops the test at once, where a plain array would let it pass unseen.
class TestGuardedBytes
{
public:
    explicit TestGuardedBytes(size_t size, char fill = '#') : m_size(size)
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        m_usable = (size + page - 1) / page * page;
        m_mapping = mmap(nullptr, m_usable + page, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m_mapping == MAP_FAILED)
        {
            m_mapping = nullptr;
            return;
        }
        mprotect(static_cast<char*>(m_mapping) + m_usable, page, PROT_NONE);
        m_data = static_cast<char*>(m_mapping) + m_usable - size;
        std::memset(m_data, fill, size);
    }
    ~TestGuardedBytes()
    {
        if (m_mapping != nullptr)
            munmap(m_mapping, m_usable + static_cast<size_t>(sysconf(_SC_PAGESIZE)));
    }
    TestGuardedBytes(const TestGuardedBytes&) = delete;
    TestGuardedBytes& operator=(const TestGuardedBytes&) = delete;

    char* Data() const noexcept { return m_data; }
    size_t Size() const noexcept { return m_size; }
    // The length of the text at the start, or Size() when no zero ends it.
    size_t TextLength() const noexcept { return strnlen(m_data, m_size); }

private:
    size_t m_size;
    size_t m_usable = 0;
    void* m_mapping = nullptr;
    char* m_data = nullptr;
};
