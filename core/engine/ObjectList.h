// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reference-counted, doubly linked object lists with one built-in cursor.
// Inserting an object adds one to its listCount; the removal that brings the
// count to 0 deletes the object. A list has a single cursor shared by its
// walks and its insertions: nothing may insert into, clear or purge a list
// while one of its passes walks it.

#include <cstdint>

namespace vk {

class SceneObject;

struct ListLink {
    ListLink* prev = nullptr;
    ListLink* next = nullptr;
    SceneObject* object = nullptr;
};

class ObjectList {
public:
    ObjectList();
    // Clears the list, releasing every object it holds.
    virtual ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    // The walks below run over every list several times a tick: defined
    // here, so that the passes' loops need no call per step.

    // Cursor to the first link, or none when empty.
    void rewind() { cursor = linkCount > 0 ? head->next : nullptr; }
    // Moves the cursor on; false (and no cursor) past the last link.
    bool advance()
    {
        if (cursor == nullptr || cursor->next == tail) {
            cursor = nullptr;
            return false;
        }
        cursor = cursor->next;
        return true;
    }
    // The cursor's object, or null.
    SceneObject* current() const { return cursor != nullptr ? cursor->object : nullptr; }
    // advance, then current.
    SceneObject* next()
    {
        advance();
        return current();
    }

    // The insertions take a counted reference to the object: pass one that a
    // list already holds, or one released from its unique_ptr, which the
    // lists then own. Without a cursor, insertBefore and insertAfter push to
    // the front; otherwise the cursor stays where it is.
    void insertBefore(SceneObject* object);
    void insertAfter(SceneObject* object);
    // These leave the cursor on the new link.
    void pushFront(SceneObject* object);
    void pushBack(SceneObject* object);

    // Unlinks the cursor's object and moves the cursor on as advance would.
    // Returns the object, or null when there was no cursor or when this was
    // the object's last list and it has been deleted.
    SceneObject* removeCurrent();
    // Drops every object whose dead flag is set.
    void purgeDead();
    // Sets the dead flag of every object of this list.
    void markAllDead();
    // markAllDead, then purgeDead: objects held by other lists too leave
    // those at their next purge.
    void clear();

    std::int32_t count() const { return linkCount; }
    bool empty() const { return linkCount == 0; }

    // Walks the list from first to last without touching the cursor; the
    // visitor must not change the list.
    template <class Visitor>
    void forEach(Visitor&& visit) const
    {
        for (const ListLink* link = head->next; link != tail; link = link->next) {
            visit(*link->object);
        }
    }

protected:
    ListLink* cursor = nullptr;
    ListLink* head = nullptr;
    ListLink* tail = nullptr;
    std::int32_t linkCount = 0;

private:
    void linkBetween(ListLink* before, ListLink* after, SceneObject* object);

    // The sentinels; head and tail point at them.
    ListLink headLink;
    ListLink tailLink;
};

} // namespace vk
