#pragma once

class QListView;
class QWidget;

// Where the fonts the layout is drawn for are missing: gives the window a sans of the same
// 11-pixel height, narrowed to keep the captions inside their controls, and the material list
// a fixed-pitch font whose digits are 8 pixels wide.
void ApplyFallbackFonts(QWidget &window, QListView &materialList);

// Sizes each label marked "AutoSize" to its text; a right-aligned one keeps its right edge.
void FitAutoSizeLabels(QWidget &window);
