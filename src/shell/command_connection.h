#pragma once

#include "core/error_handler.h"

#include <QObject>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace dv {

namespace command_connection_detail {

template <typename F, typename Args, std::size_t... I> constexpr bool takesLeading(std::index_sequence<I...>)
{
    return std::is_invocable_v<F, std::tuple_element_t<I, Args>...>;
}

template <typename F, typename Args, std::size_t... I>
void callWith(F& f, const Args& args, std::index_sequence<I...>)
{
    std::invoke(f, std::get<I>(args)...);
}

// Calls f with as many of the signal's leading arguments as it takes, as Qt does.
template <std::size_t N, typename F, typename Args> void callWithLeading(F& f, const Args& args)
{
    if constexpr (takesLeading<F, Args>(std::make_index_sequence<N>()))
        callWith(f, args, std::make_index_sequence<N>());
    else
        callWithLeading<N - 1>(f, args);
}

} // namespace command_connection_detail

// Connects what the clerk does (a click, a menu entry, a change of row or text) to the
// command that answers it, like QObject::connect. The command runs through
// reportFailures, so its failure is reported where it happens instead of unwinding
// through Qt's event delivery. The slot takes the signal's leading arguments, as with
// QObject::connect.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
QMetaObject::Connection connectCommand(const Sender* sender, Signal signal, Receiver* receiver, Slot slot)
{
    return QObject::connect(sender, signal, receiver, [receiver, slot](const auto&... args) {
        const auto command = [receiver, &slot] {
            if constexpr (std::is_member_function_pointer_v<Slot>)
                return [receiver,
                        &slot](const auto&... leading) -> decltype(std::invoke(slot, receiver, leading...)) {
                    return std::invoke(slot, receiver, leading...);
                };
            else
                return [&slot](const auto&... leading) -> decltype(std::invoke(slot, leading...)) {
                    return std::invoke(slot, leading...);
                };
        }();
        reportFailures([&] {
            command_connection_detail::callWithLeading<sizeof...(args)>(command,
                                                                        std::forward_as_tuple(args...));
        });
    });
}

} // namespace dv
