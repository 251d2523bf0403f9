#pragma once

#include <cstdint>

#include "foundation/YString.h"

class YEventProcessor;
class YObject;

// The two fields every parameter record begins with.
struct YEventParams
{
    // The processor the record was posted to; null for a call made at once.
    YEventProcessor* processor = nullptr;
    // The owner of the event that fires.
    YObject* sender = nullptr;
};

// A change notification without further data.
struct YOnNotifyParams : YEventParams
{
};

// The end of a thread's body; the sender is the thread.
struct YOnThreadNotifyParams : YEventParams
{
};

// A button's click, with its position.
struct YOnClickParams : YEventParams
{
    int32_t x = 0;
    int32_t y = 0;
};

// A chosen item: a pointer, an index or a point.
template <class Item> struct YOnItemParams : YEventParams
{
    Item item{};
};

// A menu bar's choice; the fields belong to the menus that fire it.
struct YOnMenuParams : YEventParams
{
    void* menu = nullptr;
    void* item = nullptr;
};

// A text. Its events are only called at once, never posted.
struct YOnStringParams : YEventParams
{
    YString text;
};

// A plug-in parameter changed through one of the editor's controls.
struct YOnPluginParameterChangeParams : YEventParams
{
    YObject* control = nullptr;
    int32_t parameter = 0;
};
