#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tarvo::ui {

// The application-wide error box: the standard error message box with the
// error's own text. The program carries on afterwards.
void showErrorBox(const QString &message);
// The error box once the event being handled is over: for code that Qt
// calls in the middle of its own handling (a model's setData, a paint),
// where no modal loop may run. Nothing is shown once `context` is gone.
void showErrorBoxLater(const QObject *context, const QString &message);

// Shows the exception being handled in the error box; call it only inside a
// catch block. A DataError shows the store's own message.
void showCurrentException();
// Runs a handler; an error it does not catch itself (a DataError or any other
// exception) is shown in the error box. Returns false when it failed. The
// primitive under connectGuarded and the overrides Qt calls (showEvent,
// closeEvent, an event filter); a window's handlers are connected through
// connectGuarded instead of calling it.
bool guard(const std::function<void()> &handler);

namespace detail {

template <class F, class Tuple, std::size_t... I>
constexpr bool invocableWith(std::index_sequence<I...>)
{
    return std::is_invocable_v<F &, std::tuple_element_t<I, Tuple>...>;
}

// How many of the signal's leading arguments the handler takes: the most it
// can be called with.
template <class F, class Tuple, std::size_t N>
constexpr std::size_t leadingArguments()
{
    if constexpr (invocableWith<F, Tuple>(std::make_index_sequence<N>{}))
        return N;
    else if constexpr (N > 0)
        return leadingArguments<F, Tuple, N - 1>();
    else
        static_assert(sizeof(F) == 0, "the handler cannot be called with the signal's arguments");
}

template <class F, class... Args>
void callWithLeading(F &handler, Args &...args)
{
    using Tuple = std::tuple<Args &...>;
    constexpr std::size_t taken = leadingArguments<F, Tuple, sizeof...(Args)>();
    Tuple all(args...);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        std::invoke(handler, std::get<I>(all)...);
    }(std::make_index_sequence<taken>{});
}

// A member function of the receiving window, called on it.
template <class Object, class Member>
struct MemberCall
{
    Object *object;
    Member member;

    template <class... Args>
        requires std::is_invocable_v<Member, Object *, Args...>
    void operator()(Args &&...args) const
    {
        std::invoke(member, object, std::forward<Args>(args)...);
    }
};

// The slot Qt calls: the handler with the arguments it takes, inside guard.
template <class F>
struct GuardedSlot
{
    mutable F handler;

    template <class... Args>
    void operator()(Args &&...args) const
    {
        guard([&] { callWithLeading(handler, args...); });
    }
};

} // namespace detail

// The one way a window connects a signal to a handler that may fail:
// `handler` (a member function of `context`'s class, or any callable) runs
// for every emission of `signal`, given as many of the signal's leading
// arguments as it takes. An exception it lets out stops at the connection:
// it is shown in the error box and never reaches the code that emitted the
// signal (a button's click handling, a data set's move). What the handler
// must set right when it fails (buttons, a cursor) it does in its own
// catch-and-rethrow. The connection ends with `context`.
template <class Sender, class Signal, class Context, class Handler>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, Context *context, Handler handler)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        using Call = detail::MemberCall<Context, Handler>;
        return QObject::connect(sender, signal, context, detail::GuardedSlot<Call>{Call{context, handler}});
    } else {
        return QObject::connect(sender, signal, context, detail::GuardedSlot<Handler>{std::move(handler)});
    }
}

// Runs `handler` once the event being handled is over (a zero timer), inside
// guard; nothing runs once `context` is gone.
void callGuardedLater(const QObject *context, const std::function<void()> &handler);

} // namespace tarvo::ui
