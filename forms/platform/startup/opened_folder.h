// SPDX-License-Identifier: MIT
// A folder judged by what was opened, never by a path looked up again: its descriptor and
// what fstat says of it. A folder in it is opened, or made, relative to it, and never
// through a symbolic link; a mode is changed through the descriptor only.
#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <QString>
#include <utility>

namespace forms {

class OpenedFolder {
 public:
  // The folder at PATH (a full path). Its last step follows a symbolic link only where
  // asked; LABEL names it in words (the path where empty).
  static OpenedFolder At(const QByteArray& path, bool followLink, const QString& label = {});

  OpenedFolder(OpenedFolder&& other) noexcept;
  OpenedFolder& operator=(OpenedFolder&& other) noexcept;
  OpenedFolder(const OpenedFolder&) = delete;
  OpenedFolder& operator=(const OpenedFolder&) = delete;
  ~OpenedFolder();

  // The folder NAME in this one, never through a link; made first, with mode 0700, where
  // there is none and MAKE says so.
  OpenedFolder In(const char* name, bool make) const;

  // Open, and the effective user's.
  bool Own() const;
  // Own, and open to no one else: read, write and search for its owner alone, the set-ID
  // and sticky bits aside, as Qt asks of a runtime folder.
  bool Private() const;
  // An own folder made private through its descriptor; false, with the cause kept, where
  // that fails.
  bool MakePrivate();

  // Where the folder opened is, with no link on the way (from /proc); the path it was
  // opened by where that cannot be read.
  QByteArray RealPath() const;
  // Why it is not Private(), in words: "/x is a symbolic link", "/x has mode 755".
  QString Why() const;

 private:
  OpenedFolder(QByteArray path, QString label) : path_(std::move(path)), label_(std::move(label)) {}
  // After a failed open: the cause, with what is there in place of a folder.
  void Failed(int error, const struct stat* there);

  int fd_ = -1;
  struct stat stat_ {};
  QByteArray path_;
  QString label_;
  QString cause_;  // why it failed to open, be made or be made private
};

}  // namespace forms
