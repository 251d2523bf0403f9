#pragma once

#include <type_traits>

// Whether a value can be moved to another address by copying its bytes, with the
// old bytes then treated as gone. Containers use it to move and grow their arrays
// with one block move instead of element by element. Trivially copyable types
// qualify; other types opt in with a specialisation beside their definition.
template <typename T> struct YIsRelocatable : std::is_trivially_copyable<T>
{
};

template <typename T> inline constexpr bool YIsRelocatableV = YIsRelocatable<T>::value;
