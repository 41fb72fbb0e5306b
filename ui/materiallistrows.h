#pragma once

#include "materialtable.h"

class QListWidget;

// Gives each line of the material list its tooltip (the whole line and the textures its slots
// use) and draws the rows waiting to be saved in bold. Row n is row n of the table.
void ShowMaterialRowDetails(QListWidget &list, const hueforge::MaterialTable &materials,
                            const hueforge::TextureNameTable &textures);
