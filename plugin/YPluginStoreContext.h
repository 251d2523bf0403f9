#pragma once

#include <cstdint>

class YXMLItem;

// The argument of every settings store operation: the direction and the settings node.
struct YPluginStoreContext
{
    uint32_t saving; // non-zero writes into the node, 0 reads from it
    YXMLItem* node;
};
