// SPDX-License-Identifier: MIT
// The connection a parent hands down in WAYLAND_SOCKET, judged on the descriptor alone:
// only a connected local stream socket whose far end is still there is taken; anything
// else is named in words, whatever the descriptor is open on.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "handed_down_socket.h"

namespace {

// The descriptors a case opens, closed when it ends; `handed` is the one WAYLAND_SOCKET
// names.
struct Descriptors {
  int handed = -1;
  bool handedOpen = true;
  std::vector<int> kept;  // the far ends and listeners that must stay open meanwhile
  ~Descriptors() {
    if (handed >= 0 && handedOpen) close(handed);
    for (const int fd : kept) close(fd);
  }
};

struct HandedCase {
  const char* name;
  std::function<void(Descriptors&, const QString& folder)> open;  // sets `handed`
  const char* refusal;  // what the line says (a regular expression); nullptr: taken
};

std::ostream& operator<<(std::ostream& out, const HandedCase& c) { return out << c.name; }

sockaddr_un Address(const QString& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof address.sun_path - 1);
  return address;
}

// A listening socket at FOLDER/compositor, and the handed descriptor connected to it by
// name, as a compositor's client connects.
void ConnectByName(Descriptors& d, const QString& folder) {
  const sockaddr_un address = Address(folder + QStringLiteral("/compositor"));
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  d.kept.push_back(listener);
  d.handed = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(connect(d.handed, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
}

void Pair(Descriptors& d, int type, bool keepFarEnd) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, type, 0, ends), 0);
  d.handed = ends[0];
  if (keepFarEnd)
    d.kept.push_back(ends[1]);
  else
    close(ends[1]);
}

const HandedCase kCases[] = {
    {"a connection by the compositor's socket pair",
     [](Descriptors& d, const QString&) { Pair(d, SOCK_STREAM, true); }, nullptr},
    {"a connection to the compositor's socket by name", ConnectByName, nullptr},
    {"a socket pair whose far end is closed",
     [](Descriptors& d, const QString&) { Pair(d, SOCK_STREAM, false); },
     "^WAYLAND_SOCKET=\\d+ is a connection the compositor has closed$"},
    {"a connection whose compositor went before it took it",
     [](Descriptors& d, const QString& folder) {
       ConnectByName(d, folder);
       close(d.kept.back());
       d.kept.pop_back();
     },
     "^WAYLAND_SOCKET=\\d+ is a connection the compositor has closed$"},
    {"a number that is not open",
     [](Descriptors& d, const QString&) {
       d.handed = open("/dev/null", O_RDONLY | O_CLOEXEC);
       close(d.handed);  // the number stays free while the case runs: no other thread opens
       d.handedOpen = false;
     },
     "^WAYLAND_SOCKET=\\d+ names no open descriptor: the Wayland connection handed down is gone$"},
    {"a number open on a file",
     [](Descriptors& d, const QString& folder) {
       d.handed = open(QDir(folder).filePath(QStringLiteral("file")).toLocal8Bit().constData(),
                       O_RDWR | O_CREAT | O_CLOEXEC, 0600);
     },
     "^WAYLAND_SOCKET=\\d+ is open on a file, not on a connection to a Wayland compositor$"},
    {"a number open on a pipe",
     [](Descriptors& d, const QString&) {
       int ends[2];
       ASSERT_EQ(pipe(ends), 0);
       d.handed = ends[0];
       d.kept.push_back(ends[1]);
     },
     "^WAYLAND_SOCKET=\\d+ is open on a pipe, not on a connection to a Wayland compositor$"},
    {"a number open on a folder",
     [](Descriptors& d, const QString& folder) {
       d.handed = open(folder.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
     },
     "^WAYLAND_SOCKET=\\d+ is open on a folder, not on a connection to a Wayland compositor$"},
    {"a datagram socket pair", [](Descriptors& d, const QString&) { Pair(d, SOCK_DGRAM, true); },
     "^WAYLAND_SOCKET=\\d+ is a socket of another kind than a Wayland connection"},
    {"an internet socket",
     [](Descriptors& d, const QString&) { d.handed = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); },
     "^WAYLAND_SOCKET=\\d+ is a socket of another kind than a Wayland connection"},
    {"a local socket never connected",
     [](Descriptors& d, const QString&) { d.handed = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); },
     "^WAYLAND_SOCKET=\\d+ is a socket connected to nothing$"},
    {"a compositor's listening socket itself",
     [](Descriptors& d, const QString& folder) {
       ConnectByName(d, folder);
       std::swap(d.handed, d.kept.back());
     },
     "^WAYLAND_SOCKET=\\d+ is a socket connected to nothing$"},
};

class HandedDownSocket : public testing::TestWithParam<HandedCase> {};

TEST_P(HandedDownSocket, IsTakenOnlyWhereItIsALiveConnection) {
  const HandedCase& c = GetParam();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  Descriptors d;
  c.open(d, folder.path());
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GE(d.handed, 0);
  const std::optional<QString> refusal = forms::HandedDownRefusal(QString::number(d.handed));
  if (!c.refusal) {
    EXPECT_FALSE(refusal) << refusal->toStdString();
    return;
  }
  ASSERT_TRUE(refusal);
  EXPECT_TRUE(QRegularExpression(QString::fromLatin1(c.refusal)).match(*refusal).hasMatch())
      << refusal->toStdString() << "\ndoes not match " << c.refusal;
}

INSTANTIATE_TEST_SUITE_P(Descriptors, HandedDownSocket, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HandedCase>& info) {
                           return CaseName(info.param.name);
                         });

// Read as libwayland reads it: a whole decimal number, or none at all.
TEST(HandedDownDescriptor, IsAWholeDecimalNumber) {
  EXPECT_EQ(forms::HandedDownDescriptor(QStringLiteral("7")), 7);
  EXPECT_EQ(forms::HandedDownDescriptor(QStringLiteral("012")), 12);
  for (const char* text : {"", "x", "7x", "7 ", "0x7", "-1", "99999999999"})
    EXPECT_FALSE(forms::HandedDownDescriptor(QString::fromLatin1(text))) << '"' << text << '"';
  const std::optional<QString> refusal = forms::HandedDownRefusal(QStringLiteral("seven"));
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->toStdString(), "WAYLAND_SOCKET=seven is not a descriptor number");
}

// The compositor's path, for the line that names it, where the connection was made by
// name; nothing for a socket pair.
TEST(HandedDownPeerPath, IsTheCompositorsSocketWhereItHasOne) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  Descriptors byName;
  ConnectByName(byName, folder.path());
  EXPECT_EQ(forms::HandedDownPeerPath(byName.handed).toStdString(),
            (folder.path() + QStringLiteral("/compositor")).toStdString());
  Descriptors pair;
  Pair(pair, SOCK_STREAM, true);
  EXPECT_TRUE(forms::HandedDownPeerPath(pair.handed).isEmpty());
}

}  // namespace
