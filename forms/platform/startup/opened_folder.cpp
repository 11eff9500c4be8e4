// SPDX-License-Identifier: MIT
#include "opened_folder.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace forms {

namespace {

// Opens folders as descriptors and judges their owner and mode by fstat on those descriptors. At
// opens one by path, and In opens or makes the next relative to its parent's descriptor; both
// return an object even on failure, with fd_ at -1 and the cause kept for Why. Own, Private and
// MakePrivate read the stat_ taken after opening. Each object owns its descriptor and closes it at
// its end, and a move hands it over.
constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

OpenedFolder OpenedFolder::At(const QByteArray& path, bool followLink, const QString& label) {
  OpenedFolder folder(path, label.isEmpty() ? QString::fromLocal8Bit(path) : label);
  // O_NOFOLLOW concerns the last step only; links earlier in the path are still followed.
  folder.fd_ = open(path.constData(), kOpenFlags | (followLink ? 0 : O_NOFOLLOW));
  if (folder.fd_ < 0) {
    // Saved first, since the stat below may overwrite errno.
    const int error = errno;
    // Only to say what is there instead: nothing is decided on it.
    struct stat there {};
    const bool seen = (followLink ? stat(path.constData(), &there) : lstat(path.constData(), &there)) == 0;
    folder.Failed(error, seen ? &there : nullptr);
  } else if (fstat(folder.fd_, &folder.stat_) != 0) {
    folder.Failed(errno, nullptr);
  }
  return folder;
}

// The source is left with -1, so its destructor does not close the descriptor handed over.
OpenedFolder::OpenedFolder(OpenedFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      stat_(other.stat_),
      path_(std::move(other.path_)),
      label_(std::move(other.label_)),
      cause_(std::move(other.cause_)) {}

OpenedFolder& OpenedFolder::operator=(OpenedFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    stat_ = other.stat_;
    path_ = std::move(other.path_);
    label_ = std::move(other.label_);
    cause_ = std::move(other.cause_);
  }
  return *this;
}

OpenedFolder::~OpenedFolder() {
  if (fd_ >= 0) close(fd_);
}

OpenedFolder OpenedFolder::In(const char* name, bool make) const {
  QByteArray path = path_ + '/' + name;
  OpenedFolder child(path, QString::fromLocal8Bit(path));
  // The parent's cause is passed down, so a caller can chain several steps and still learn from
  // the last one what failed first.
  if (fd_ < 0) {
    child.cause_ = Why();
    return child;
  }
  child.fd_ = openat(fd_, name, kOpenFlags | O_NOFOLLOW);
  if (child.fd_ < 0 && errno == ENOENT && make) {
    // One made meanwhile by another of the user's programs is as good.
    if (mkdirat(fd_, name, 0700) != 0 && errno != EEXIST) {
      const int error = errno;
      child.cause_ = QStringLiteral("%1 cannot be made (%2)").arg(child.label_, ErrorText(error));
      return child;
    }
    // Opened afresh whoever made it, and again with O_NOFOLLOW, so a link that took the name
    // meanwhile is refused.
    child.fd_ = openat(fd_, name, kOpenFlags | O_NOFOLLOW);
  }
  if (child.fd_ < 0) {
    const int error = errno;
    struct stat there {};
    child.Failed(error, fstatat(fd_, name, &there, AT_SYMLINK_NOFOLLOW) == 0 ? &there : nullptr);
  } else if (fstat(child.fd_, &child.stat_) != 0) {
    child.Failed(errno, nullptr);
  }
  return child;
}

void OpenedFolder::Failed(int error, const struct stat* there) {
  // Still open when it was fstat that failed; closing it here makes a negative fd_ mean failure
  // everywhere else.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (there && S_ISLNK(there->st_mode))
    cause_ = QStringLiteral("%1 is a symbolic link").arg(label_);
  else if (there && !S_ISDIR(there->st_mode))
    cause_ = QStringLiteral("%1 is not a folder").arg(label_);
  else if (error == ENOENT)
    cause_ = QStringLiteral("%1 does not exist").arg(label_);
  else
    cause_ = QStringLiteral("%1 cannot be opened (%2)").arg(label_, ErrorText(error));
}

bool OpenedFolder::Own() const { return fd_ >= 0 && stat_.st_uid == geteuid(); }

// Mode 2700 passes, 0750 does not.
bool OpenedFolder::Private() const { return Own() && (stat_.st_mode & 0777) == 0700; }

bool OpenedFolder::MakePrivate() {
  if (!Own()) return false;
  if (Private()) return true;
  // stat_ is read again because it still holds the old mode, and the last line judges by what the
  // folder now has.
  if (fchmod(fd_, 0700) != 0 || fstat(fd_, &stat_) != 0) {
    const int error = errno;
    cause_ = QStringLiteral("%1 cannot be made private (%2)").arg(label_, ErrorText(error));
    return false;
  }
  return Private();
}

QByteArray OpenedFolder::RealPath() const {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd_);
  QByteArray real(PATH_MAX, '\0');
  const ssize_t length = fd_ < 0 ? -1 : readlink(link, real.data(), real.size());
  // readlink cuts a long target without saying so, so a result that fills the buffer counts as
  // unreadable.
  if (length <= 0 || length >= real.size() || real[0] != '/') return path_;
  real.truncate(length);
  // Linux adds this ending to the link of a folder that has been removed.
  return real.endsWith(" (deleted)") ? path_ : real;
}

QString OpenedFolder::Why() const {
  if (!cause_.isEmpty()) return cause_;
  if (fd_ < 0) return QStringLiteral("%1 cannot be opened").arg(label_);
  if (stat_.st_uid != geteuid())
    return QStringLiteral("%1 belongs to another user (UID %2)").arg(label_).arg(stat_.st_uid);
  // Judged on nine bits but told with twelve: 02755 reads "has mode 2755".
  if ((stat_.st_mode & 0777) != 0700)
    return QStringLiteral("%1 has mode %2").arg(label_, QString::number(stat_.st_mode & 07777, 8));
  return {};
}

}  // namespace forms
