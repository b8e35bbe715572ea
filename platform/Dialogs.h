// Message boxes of the application: the plain one and the error box.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <exception>
#include <type_traits>

namespace platform {

inline const QString kApplicationTitle = QStringLiteral("Lexmoor");

// The error box's text: the message, with a full stop added when its last
// character's code lies above that of the full stop.
QString WithFullStop(const QString& message);

// Modal box captioned "Lexmoor", error icon, one OK button.
void ShowErrorBox(const QString& message);

// Modal box captioned "Lexmoor", no icon, one OK button.
void ShowMessage(const QString& text);

// Wraps a handler so that a failure inside it is shown in the error box
// instead of unwinding into Qt's event loop. Exception messages are UTF-8.
template <class Handler>
auto Guard(Handler handler)
{
    return [handler = std::move(handler)](auto&&... args) mutable {
        try {
            // A handler takes either every argument of its signal or none.
            if constexpr (std::is_invocable_v<Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (const std::exception& failure) {
            ShowErrorBox(QString::fromUtf8(failure.what()));
        } catch (...) {
            ShowErrorBox(QStringLiteral("Unknown failure"));
        }
    };
}

// connect() through the guard; every event handler of the program goes here.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection Bind(Sender* sender, Signal signal, QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, Guard(std::move(handler)));
}

}  // namespace platform
