// The schedule as CSV (RFC 4180, UTF-8) for a quote or an installer: one
// header row of fixed keys, lengths in metres whatever the units shown, the
// decimal point always a full stop.
#pragma once

#include "site/sitecamera.h"

#include <QByteArray>

namespace SiteCsv {

QByteArray csvOf(const Site::Document& site);

} // namespace SiteCsv
