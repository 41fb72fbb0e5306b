#pragma once

#include "materialtable.h"

class QListWidget;

// The first selected line of the material list, testing from the top, that is a row of the
// table; -1 when there is none.
int SelectedMaterialRow(const QListWidget &list, const hueforge::MaterialTable &materials);

// Gives each line of the material list its tooltip (the whole line, the kind of record and the
// textures its slots use) and draws the rows waiting to be saved in bold. Row n is row n of
// the table.
void ShowMaterialRowDetails(QListWidget &list, const hueforge::MaterialTable &materials,
                            const hueforge::TextureNameTable &textures);
