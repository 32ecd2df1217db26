/*
 * Decides from the declared kind, name and size whether an archive's members may be unpacked,
 * without touching the disk. An empty string means yes. bundleRefusal asks bundleMemberRefusal
 * about each member and adds up the sizes, stopping at the first refusal.
 */
#include "BundleMembers.h"

#include <QStringList>

QString bundleMemberRefusal(const BundleMember& m) {
  auto refuse = [&m](const QString& why) { return QStringLiteral("%1: %2").arg(m.name, why); };
  if (m.kind == BundleMember::Kind::Link) return refuse(QStringLiteral("it is a link"));
  if (m.kind == BundleMember::Kind::Other) return refuse(QStringLiteral("it is no regular file"));
  QString name = m.name;
  if (name.isEmpty()) return QStringLiteral("a member without a name");
  if (name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
      (name.size() > 1 && name.at(1) == QLatin1Char(':')))
    return refuse(QStringLiteral("an absolute path"));
  // Folder names may end in a slash: "data/" would otherwise split into "data" and an empty part
  // and be refused.
  if (m.kind == BundleMember::Kind::Folder && name.endsWith(QLatin1Char('/'))) name.chop(1);
  for (const QString& part : name.split(QLatin1Char('/'))) {
    if (part == QLatin1String("..")) return refuse(QStringLiteral("it leaves the folder (\"..\")"));
    if (part.isEmpty() || part == QLatin1String("."))
      return refuse(QStringLiteral("an empty or \".\" part in its path"));
  }
  if (m.size < 0 || m.size > kBundleMemberLimit)
    return refuse(QStringLiteral("%1 bytes, beyond the limit of %2 bytes a member")
                      .arg(m.size)
                      .arg(kBundleMemberLimit));
  return QString();
}

QString bundleRefusal(const QList<BundleMember>& members) {
  qint64 total = 0;
  for (const BundleMember& m : members) {
    const QString why = bundleMemberRefusal(m);
    if (!why.isEmpty()) return why;
    total += m.size;
    // Four members of 512 MiB reach the total limit exactly and pass; one more byte is refused.
    // Checking after each addition keeps the sum far from overflow.
    if (total > kBundleTotalLimit)
      return QStringLiteral("the members hold more than %1 bytes together").arg(kBundleTotalLimit);
  }
  return QString();
}
