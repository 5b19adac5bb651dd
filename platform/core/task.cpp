#include "platform/core/task.h"

namespace platform {

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Task::~Task() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    Handle finished) const noexcept {
    promise_type& promise = finished.promise();
    if (!promise.parent) return std::noop_coroutine();  // the root: back to the scheduler
    // Hand the chain back to the awaiting coroutine in the same resumption, so
    // that it goes on in the task phase in which the inner task ended.
    promise.root->leaf = promise.parent;
    return promise.parent;
}

std::coroutine_handle<> Task::Awaiter::await_suspend(Handle outer) const noexcept {
    promise_type& inner = inner_.promise();
    inner.parent = outer;
    inner.root = outer.promise().root;
    inner.root->leaf = inner_;
    return inner_;  // runs the inner task now, up to its first wait or its end
}

void Task::Awaiter::await_resume() const {
    if (inner_ && inner_.promise().exception) {
        std::rethrow_exception(std::exchange(inner_.promise().exception, nullptr));
    }
}

}  // namespace platform
