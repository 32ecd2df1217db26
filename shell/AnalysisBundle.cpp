/*
 * Packs named byte arrays into a zip archive, lists the members of one, and unpacks one into a
 * folder, all through libzip. Writing goes to a temporary file beside the archive, which takes the
 * archive's name only after libzip has closed it. Reading turns each zip entry into a BundleMember
 * with name, size and kind, and unpacking submits the whole list to bundleRefusal before it
 * creates anything. Functions return false on failure and fill the error text if the caller passed
 * a place for it.
 */
#include "AnalysisBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The message belongs to the archive handle, so it must be fetched before zip_discard; the
// returned QString is a copy that outlives the handle.
QString zipError(zip_t* z) { return QString::fromLocal8Bit(zip_strerror(z)); }

struct ZipCloser {
  void operator()(zip_t* z) const {
    if (z) zip_discard(z);
  }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// Returns an empty handle on failure. zip_open then leaves no archive to ask for a message, so the
// text is built from the error code, and copied before zip_error_fini releases it.
ZipHandle openForReading(const QString& archive, QString* error) {
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
  if (!z) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    if (error)
      *error = QStringLiteral("%1 is no readable zip archive (%2)")
                   .arg(archive, QString::fromLocal8Bit(zip_error_strerror(&e)));
    zip_error_fini(&e);
  }
  return ZipHandle(z);
}

// An entry whose name cannot be read still yields a member, of kind Other, so that positions in
// the list match the zip indices.
BundleMember memberAt(zip_t* z, zip_uint64_t i) {
  BundleMember m;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z, i, ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
    m.kind = BundleMember::Kind::Other;
    return m;
  }
  m.name = QString::fromUtf8(st.name);
  // An unknown size becomes -1, which no byte count can equal, so unpackBundle fails on such a
  // file.
  m.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1;
  m.kind =
      m.name.endsWith(QLatin1Char('/')) ? BundleMember::Kind::Folder : BundleMember::Kind::File;
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(z, i, 0, &opsys, &attributes) == 0 &&
      opsys == ZIP_OPSYS_UNIX) {
    // Unix archivers keep the file mode in the upper 16 bits: 0100644 there is a regular file,
    // 0120777 a link. The mode overrides the kind taken from the name, while a mode of 0 leaves it
    // as it is.
    const mode_t mode = mode_t(attributes >> 16);
    if (S_ISLNK(mode))
      m.kind = BundleMember::Kind::Link;
    else if (mode != 0 && !S_ISREG(mode) && !S_ISDIR(mode))
      m.kind = BundleMember::Kind::Other;
  }
  return m;
}

}  // namespace

bool looksLikeBundle(const QString& file) {
  QFile f(file);
  // These bytes open a zip's first local file header. A file shorter than four bytes, or a zip
  // without entries, which starts with another signature, gives false.
  return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4);
}

bool writeBundle(const QString& archive, const QList<BundleEntry>& entries, QString* error) {
  const QString temporary = archive + QStringLiteral(".tmp");
  QFile::remove(temporary);
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!z) {
    if (error) *error = QStringLiteral("cannot create %1").arg(temporary);
    return false;
  }
  for (const BundleEntry& e : entries) {
    // libzip reads the bytes at zip_close: it gets its own copy to free.
    void* copy = std::malloc(size_t(e.bytes.size()) + 1);
    if (!copy) {
      zip_discard(z);
      if (error) *error = QStringLiteral("out of memory");
      return false;
    }
    std::memcpy(copy, e.bytes.constData(), size_t(e.bytes.size()));
    // The last argument, 1, hands the copy to libzip, which frees it with the source. It is freed
    // by hand only when no source was made.
    zip_source_t* src = zip_source_buffer(z, copy, zip_uint64_t(e.bytes.size()), 1);
    if (!src) {
      std::free(copy);
      if (error) *error = zipError(z);
      zip_discard(z);
      return false;
    }
    // With ZIP_FL_OVERWRITE a later entry replaces an earlier one of the same name. The archive
    // owns the source once it is added; after a failure it still has to be freed here.
    const zip_int64_t index =
        zip_file_add(z, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(src);
      if (error) *error = QStringLiteral("%1: %2").arg(e.name, zipError(z));
      zip_discard(z);
      return false;
    }
    // A regular file, readable by all, as unpacking expects.
    zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                     zip_uint32_t(S_IFREG | 0644) << 16);
  }
  // The data are written here, so a full disk shows up only now. A failed zip_close leaves the
  // handle open, hence the discard.
  if (zip_close(z) != 0) {
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(archive, zipError(z));
    zip_discard(z);
    QFile::remove(temporary);
    return false;
  }
  // QFile::rename does not replace an existing file, so the old archive has to go first.
  QFile::remove(archive);
  if (!QFile::rename(temporary, archive)) {
    if (error) *error = QStringLiteral("cannot write %1").arg(archive);
    return false;
  }
  return true;
}

bool listBundle(const QString& archive, QList<BundleMember>& members, QString* error) {
  ZipHandle z = openForReading(archive, error);
  if (!z) return false;
  // Cleared only after the archive has opened, so a failed call leaves the caller's list as it
  // was.
  members.clear();
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < n; ++i) members.append(memberAt(z.get(), zip_uint64_t(i)));
  return true;
}

bool unpackBundle(const QString& archive, const QString& folder, QStringList* written,
                  QString* error) {
  ZipHandle z = openForReading(archive, error);
  if (!z) return false;
  QList<BundleMember> members;
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < n; ++i) members.append(memberAt(z.get(), zip_uint64_t(i)));
  // One refused member stops the whole archive, before even the target folder is made.
  const QString refusal = bundleRefusal(members);
  if (!refusal.isEmpty()) {
    if (error) *error = refusal;
    return false;
  }
  const QDir root(folder);
  if (!root.mkpath(QStringLiteral("."))) {
    if (error) *error = QStringLiteral("cannot make the folder %1").arg(folder);
    return false;
  }
  for (zip_int64_t i = 0; i < n; ++i) {
    const BundleMember& m = members.at(int(i));
    const QString target = root.filePath(m.name);
    if (m.kind == BundleMember::Kind::Folder) {
      root.mkpath(m.name);
      continue;
    }
    // An archive need not list its folders, so the parent of each file is made here as well.
    QFileInfo(target).dir().mkpath(QStringLiteral("."));
    zip_file_t* f = zip_fopen_index(z.get(), zip_uint64_t(i), 0);
    if (!f) {
      if (error) *error = QStringLiteral("%1: %2").arg(m.name, zipError(z.get()));
      return false;
    }
    // QSaveFile puts the data in place only on commit(), so a member that fails midway leaves no
    // partial file under its name.
    QSaveFile out(target);
    bool ok = out.open(QIODevice::WriteOnly);
    qint64 total = 0;
    char buffer[65536];
    while (ok) {
      const zip_int64_t got = zip_fread(f, buffer, sizeof buffer);
      if (got < 0) ok = false;
      if (got <= 0) break;
      total += got;
      // Never more than the archive declared, whatever the data say.
      if (total > m.size) ok = false;
      ok = ok && out.write(buffer, got) == got;
    }
    zip_fclose(f);
    // Data that end early are caught here: with 100 bytes declared and 60 read, the sizes differ
    // and commit() is not reached.
    if (!ok || total != m.size || !out.commit()) {
      if (error) *error = QStringLiteral("%1: cannot be unpacked into %2").arg(m.name, target);
      return false;
    }
    // Names are added after the commit and folders are not listed, so after a failure the caller
    // still knows which files were put in place.
    if (written) *written << m.name;
  }
  return true;
}
