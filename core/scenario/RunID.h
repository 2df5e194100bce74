// The run identification that heads exports, reports and printed pages.
#pragma once

#include <QString>

// At tier 1: the application title and the model version. Otherwise the
// title, the current data file's name, and the version, date and time of
// the results ("00-00-0000 00:00:00" and the model version when there are
// none).
QString RunID();
