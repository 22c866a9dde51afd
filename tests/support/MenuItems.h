// The items of an opened menu (AfxOpenMenu), looked up by command in the interface tests.
#pragma once

#include "platform/core/Types.h"
#include "platform/testing/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// The item of command id among a menu's items. A menu without it fails the test and gives an
// empty item, so that the checks that follow read no dangling item. Separators are never found.
inline TestMenuItem MenuItemOf(const std::vector<TestMenuItem>& items, UINT id) {
    for (const TestMenuItem& item : items) {
        if (!item.separator && item.id == id)
            return item;
    }
    ADD_FAILURE() << "no menu item " << id;
    return {};
}
