// The texts shown and printed for the scenario's small integer codes. A
// code without a text gives "".
#pragma once

#include <QString>
#include <cstdint>

QString DataSourceText(int16_t code);          // AircraftData.Source in reports
QString WingTypeText(int16_t code);            // AircraftData.Type
QString MaterialTypeText(int16_t code);        // UserData.ApplicationType
QString GroundNozzleTypeText(int16_t code);    // UserData.GroundNozzleType
QString SpreaderTypeText(int16_t code);        // DrySpreaderData.SpreaderType
QString StabilityText(int16_t code);           // MeteorologyData.Stability
QString UserLibraryText(int16_t code);         // 0 user-defined, 1 library (the report names a
                                               // nozzle-model slot's nozzle instead)
QString ReferenceMaterialText(int16_t code);   // RotaryAtomizerData.SprayMaterialIndex
QString AtomizerText(int16_t code);            // RotaryAtomizerData.AtomizerIndex
QString DSDSourceText(int16_t code);           // DropSizeData.Source
QString CanopyTypeText(int16_t code);          // CanopyData.Type
QString LibrarySourceText(int16_t code);       // CanopyData.LAISource
QString DataQualityText(int16_t code);         // CanopyData.DataQuality
QString CarrierTypeText(int16_t code);         // SprayMaterialData.Evaporates
