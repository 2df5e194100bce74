#include "inputs/environment/CanopyLibrary.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/library/Library.h"

QList<CanopyLibraryEntry> ReadCanopyLibrary() {
    QList<CanopyLibraryEntry> entries;
    Database db;
    if (!OpenLibrary(db)) return entries;
    {
        QSqlQuery rs(db.db());
        if (!OpenTable(db, QStringLiteral("SELECT Name, Height, LAI, B, C, DataQuality FROM Canopy ORDER BY rowid"), rs))
            return entries;
        while (rs.next()) {
            CanopyLibraryEntry e;
            e.name = rs.value(0).toString().trimmed();
            e.height = rs.value(1).toFloat();
            e.lai = rs.value(2).toFloat();
            e.b = rs.value(3).toFloat();
            e.c = rs.value(4).toFloat();
            e.dataQuality = static_cast<int16_t>(rs.value(5).toInt());
            entries.append(e);
        }
    }
    return entries;
}
