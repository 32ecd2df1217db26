// An analysis bundle: one zip archive (libzip) with the analysis file and
// the files it needs to be run again elsewhere. Writing puts each member in
// place under a temporary name first; unpacking reads every member's entry
// and refuses the whole archive (writing nothing) when one may not be
// unpacked (BundleMembers.h), then writes each file inside the folder and
// checks that it holds the declared number of bytes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "BundleMembers.h"

struct BundleEntry {
  QString name;      // the member's path in the archive
  QByteArray bytes;  // its content
};

// False with the reason when the archive cannot be written.
bool writeBundle(const QString& archive, const QList<BundleEntry>& entries, QString* error);
// The members as the archive declares them; false when it does not open.
bool listBundle(const QString& archive, QList<BundleMember>& members, QString* error);
// Unpacks into folder (made when missing); the files written, relative to it.
bool unpackBundle(const QString& archive, const QString& folder, QStringList* written,
                  QString* error);
// True when the file starts as a zip archive does.
bool looksLikeBundle(const QString& file);
