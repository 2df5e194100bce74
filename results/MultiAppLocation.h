// The wind library location chosen in the multiple application tool, as
// the plot catalogue puts it into the titles of that tool's plots. The
// tool's window registers where the name comes from while it is open;
// without it the name is empty, as for user-defined wind data.
#pragma once

#include <QString>
#include <functional>

QString GetMultiAppLocationName();
// An empty function removes the source.
void SetMultiAppLocationSource(std::function<QString()> source);
