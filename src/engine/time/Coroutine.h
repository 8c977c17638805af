#pragma once
// The coroutine types under one name on every build: the web build's library (libc++ 13)
// still keeps them in <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace brv::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace brv::co
#else
#include <experimental/coroutine>
namespace brv::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace brv::co
#endif
