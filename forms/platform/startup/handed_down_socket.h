// SPDX-License-Identifier: MIT
// A Wayland connection handed down by the parent in WAYLAND_SOCKET, checked on the
// descriptor itself. libwayland takes the descriptor as it is, once (it unsets the
// variable), and Qt 6.4 crashes on one that is not a live connection (no compositor
// bound). No question can be asked on it as on a socket of our own: the objects of a
// roundtrip would take the ids Qt's connection on the same descriptor starts with, and
// the compositor would end it. What can be known without a byte sent or read is checked.
#pragma once

#include <QString>
#include <optional>

namespace forms {

// The descriptor WAYLAND_SOCKET's VALUE names, read as libwayland reads it (a whole
// decimal number); nothing when it names none.
std::optional<int> HandedDownDescriptor(const QString& value);

// Nothing when VALUE names an open descriptor that is a local stream socket, connected,
// whose far end has not closed it; otherwise why it cannot be a compositor's connection,
// in words for the user ("WAYLAND_SOCKET=7 is ...").
std::optional<QString> HandedDownRefusal(const QString& value);

// Whether the far end of a connected socket has closed it: it reads as hung up at once,
// whatever was left unread.
bool FarEndClosed(int descriptor);

// The path of the socket the compositor listens on, where the connection was made to one
// by name (empty for a socket pair).
QString HandedDownPeerPath(int descriptor);

}  // namespace forms
