// Checks before Go that name what is missing and where it was looked for:
// plain functions on the file system, each returning the message to show
// (empty when all is well), so that Go refuses before anything changes.
#pragma once

#include <QString>

// A spectrum file the deck names that is not there.
QString missingSpectrumMessage(const QString& path);

// The stopping coefficient files SCOEF.95A and SCOEF.95B, which the engine
// reads in the folder it runs in: the first one that is missing or no
// regular file, named with that folder.
QString stoppingTablesMessage(const QString& folder);
