#pragma once

// The standard coroutine support under one name. Some standard libraries that compile C++20
// coroutines still ship their library side only as <experimental/coroutine>, in
// std::experimental; the compiler's part is the same, so the engine names these instead.
#if __has_include(<coroutine>)
#include <coroutine>
namespace sf::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace sf::coro
#else
#include <experimental/coroutine>
namespace sf::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sf::coro
#endif
