// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/ObjectList.h"

#include "core/engine/SceneObject.h"

namespace vk {

// Keeps objects in a doubly linked chain between two sentinel links stored in the list itself, so
// linking and unlinking need no special case at the ends. Insertions go through linkBetween and
// removals through removeCurrent, which change linkCount and the object's listCount together.
// Clearing is done in two walks, one that marks the objects dead and one that drops them.
ObjectList::ObjectList() : head(&headLink), tail(&tailLink)
{
    headLink.next = tail;
    tailLink.prev = head;
    // The tail points at itself so that a walk that reaches it stays there.
    tailLink.next = tail;
}

ObjectList::~ObjectList() { clear(); }

void ObjectList::linkBetween(ListLink* before, ListLink* after, SceneObject* object)
{
    // The list owns its links; removeCurrent and nothing else frees them.
    auto* link = new ListLink{before, after, object};
    before->next = link;
    after->prev = link;
    ++linkCount;
    ++object->listCount;
}

void ObjectList::insertBefore(SceneObject* object)
{
    if (object == nullptr) {
        return;
    }
    if (cursor == nullptr) {
        pushFront(object);
        return;
    }
    linkBetween(cursor->prev, cursor, object);
}

void ObjectList::insertAfter(SceneObject* object)
{
    if (object == nullptr) {
        return;
    }
    if (cursor == nullptr) {
        pushFront(object);
        return;
    }
    linkBetween(cursor, cursor->next, object);
}

void ObjectList::pushFront(SceneObject* object)
{
    if (object == nullptr) {
        return;
    }
    // With the cursor on the sentinel, insertAfter links directly instead of calling pushFront
    // again. Null has to be turned away before this: with nothing inserted into an empty list, the
    // cursor would end up on the tail.
    cursor = head;
    insertAfter(object);
    cursor = head->next;
}

void ObjectList::pushBack(SceneObject* object)
{
    if (object == nullptr) {
        return;
    }
    cursor = tail;
    insertBefore(object);
    cursor = tail->prev;
}

SceneObject* ObjectList::removeCurrent()
{
    // The sentinels are never removed, whatever pushFront or pushBack left
    // the cursor on in between.
    if (cursor == nullptr || cursor == head || cursor == tail) {
        return nullptr;
    }
    ListLink* link = cursor;
    link->prev->next = link->next;
    link->next->prev = link->prev;
    // Must be read before the link is deleted. The cursor becomes null instead of resting on the
    // tail, so that current reports the end of the walk.
    cursor = link->next == tail ? nullptr : link->next;
    SceneObject* object = link->object;
    delete link;
    --linkCount;
    --object->listCount;
    // An object held by two lists drops from 2 to 1 at the first removal and is returned; the
    // second removal brings it to 0 and deletes it.
    if (object->listCount <= 0) {
        delete object;
        return nullptr;
    }
    return object;
}

void ObjectList::purgeDead()
{
    rewind();
    // Taken before the loop because removeCurrent lowers linkCount as it goes; each of the
    // original links gets one turn.
    const std::int32_t start = linkCount;
    for (std::int32_t i = 0; i < start; ++i) {
        SceneObject* object = current();
        if (object == nullptr) {
            break;
        }
        if (object->dead) {
            // This already moves the cursor to the next link, so advancing as well would skip an
            // object.
            removeCurrent();
        } else {
            advance();
        }
    }
}

void ObjectList::markAllDead()
{
    rewind();
    const std::int32_t start = linkCount;
    for (std::int32_t i = 0; i < start; ++i) {
        SceneObject* object = current();
        if (object == nullptr) {
            break;
        }
        object->dead = true;
        advance();
    }
}

void ObjectList::clear()
{
    markAllDead();
    purgeDead();
}

} // namespace vk
