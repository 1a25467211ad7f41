// The Site details dialog: who the site is for and by, as the report's cover
// and footers name them, and which way north lies on the plan.
#pragma once

#include "i18n/languages.h"
#include "site/sitecamera.h"

#include <optional>

class QWidget;

namespace DlgSiteDetails {

// The details as the user leaves them; none when cancelled. North is taken
// only within the bounds a site file holds; the dialog says so otherwise.
std::optional<Site::Details> ask(QWidget* parent, const Site::Details& details, Language language);

} // namespace DlgSiteDetails
