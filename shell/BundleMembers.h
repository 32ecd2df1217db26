// The members of an analysis bundle that may be unpacked: a relative path
// inside the chosen folder (no absolute path, no drive, no "..", no empty
// part), a regular file or a folder (no link, no device), no larger than
// kBundleMemberLimit, all together no larger than kBundleTotalLimit. Every
// member is checked before the first is written. Plain logic.
#pragma once

#include <QList>
#include <QString>

constexpr qint64 kBundleMemberLimit = qint64(512) * 1024 * 1024;      // 512 MiB
constexpr qint64 kBundleTotalLimit = qint64(2) * 1024 * 1024 * 1024;  // 2 GiB

struct BundleMember {
  QString name;  // as the archive names it
  enum class Kind { File, Folder, Link, Other } kind = Kind::File;
  qint64 size = 0;  // unpacked, as the archive declares it
};

// Empty when the member may be unpacked, else why not ("../x: it leaves the folder").
QString bundleMemberRefusal(const BundleMember& m);
// The first refusal among the members, the total size included; empty when
// all may be unpacked.
QString bundleRefusal(const QList<BundleMember>& members);
