// The words in which a screen reader (and the status bar) tells what lies at a world point of the
// plane: where it is, as percent of the plane from the left and from the top; the object there,
// if any; the potential's sign and the colour band the map shows for it; and the field's
// direction, as one of eight compass directions, and its relative strength. Interface thread
// (it reads the document's lists).
#pragma once

#include "platform/core/CPoint.h"

#include <string>

class CQuorvaneDoc;

std::string DescribePoint(const CQuorvaneDoc& doc, CPoint world);
