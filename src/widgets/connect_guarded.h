// Handlers connected through the error guard.
//
// A control reports what the user did with a Qt signal (a click, a chosen item, a step of a
// spin box, a timer's tick), and a window connects its handler to that signal with
// connectGuarded(): an error that leaves the handler is shown in the error box and the program
// goes on. The news one window gives another (a draw made, the log cleared, the favourites
// switched) travels the same way, connected by the window set.
//
// A handler set off by an assignment in code is not reached through a signal: Qt does not
// carry an exception through the emission of a signal, yet the handler's error must reach the
// code that made the assignment. So a control's setter says whether what the control shows
// has changed (RadioGroup::setCurrentIndex, SpinEdit::setValue), and the assigning code then
// calls the handler itself, directly and nested.
#pragma once

#include <QObject>
#include <concepts>
#include <type_traits>

#include "widgets/guard.h"

namespace zellupo {

// Runs `handler` of `receiver` through the guard each time `sender` emits `signal`, with as
// many of the signal's arguments as the handler takes. The handler must be a member of the
// receiver's class or of one of its bases: a handler of another class does not compile.
template <typename Sender, typename Signal, typename Receiver, typename Result, typename... Args>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal,
                                       std::type_identity_t<Receiver>* receiver,
                                       Result (Receiver::*handler)(Args...)) {
    return QObject::connect(sender, signal, receiver, [receiver, handler](Args... args) {
        runGuarded([&] { (receiver->*handler)(args...); });
    });
}

// The same for a function object that lives as long as `context`.
template <typename Sender, typename Signal, typename Handler>
requires std::invocable<Handler&> QMetaObject::Connection connectGuarded(const Sender* sender,
                                                                         Signal signal,
                                                                         const QObject* context,
                                                                         Handler handler) {
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler)]() mutable { runGuarded(handler); });
}

}  // namespace zellupo
