// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/Gamepads.h"

#include <SDL.h>

#include <algorithm>

namespace vk {

struct Gamepads::Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    ~Pad()
    {
        if (controller != nullptr)
            SDL_GameControllerClose(controller);
    }
};

Gamepads::Gamepads(Milliseconds milliseconds) : clock(std::move(milliseconds))
{
    if (!clock)
        clock = [] { return static_cast<std::uint64_t>(SDL_GetTicks64()); };
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Controllers keep working while another window has the focus only if
    // asked; the game is paused then anyway.
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Gamepads::~Gamepads()
{
    pads.clear();
    if (started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::poll()
{
    pressed = false;
    if (!started)
        return;
    if (pads.empty()) {
        const std::uint64_t now = clock();
        if (lookedForPads && now - lastLook < attachCheckPeriod)
            return;
        lookedForPads = true;
        lastLook = now;
    }
    // Finds the controllers plugged in or pulled out since the last look,
    // before their events are taken, so that a new one is used at once.
    SDL_PumpEvents();
    takeDeviceEvents();
    readState();
}

void Gamepads::takeDeviceEvents()
{
    // Every joystick and controller event is taken, the ones acted on and
    // the rest: left in SDL's queue they would fill it while a controller is
    // used, and a controller pulled out then would go unnoticed.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) {
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
                auto pad = std::make_unique<Pad>();
                pad->controller = c;
                pad->id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                const bool known =
                    std::any_of(pads.begin(), pads.end(), [&](const auto& p) { return p->id == pad->id; });
                if (!known)
                    pads.push_back(std::move(pad));
            }
        } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
            const SDL_JoystickID gone = event.cdevice.which;
            pads.erase(std::remove_if(pads.begin(), pads.end(), [gone](const auto& p) { return p->id == gone; }),
                       pads.end());
        }
    }
}

void Gamepads::readState()
{
    PadState now;
    if (!pads.empty())
        SDL_GameControllerUpdate();
    for (const auto& p : pads) {
        SDL_GameController* c = p->controller;
        const auto button = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
        now.dpadRight = now.dpadRight || button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        now.dpadDown = now.dpadDown || button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        now.dpadLeft = now.dpadLeft || button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        now.dpadUp = now.dpadUp || button(SDL_CONTROLLER_BUTTON_DPAD_UP);
        now.a = now.a || button(SDL_CONTROLLER_BUTTON_A);
        now.start = now.start || button(SDL_CONTROLLER_BUTTON_START);
        now.back = now.back || button(SDL_CONTROLLER_BUTTON_BACK);
        now.b = now.b || button(SDL_CONTROLLER_BUTTON_B);
        now.x = now.x || button(SDL_CONTROLLER_BUTTON_X);
        now.y = now.y || button(SDL_CONTROLLER_BUTTON_Y);
        now.leftShoulder = now.leftShoulder || button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        now.rightShoulder = now.rightShoulder || button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        const Sint16 x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
        const Sint16 y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
        if (std::abs(x) > std::abs(now.stickX))
            now.stickX = x;
        if (std::abs(y) > std::abs(now.stickY))
            now.stickY = y;
    }
    pressed = false;
    for (const Key k : {Key::Right, Key::Down, Key::Left, Key::Up, Key::Space, Key::Return, Key::F1})
        pressed = pressed || (padKeyDown(now, k, chosen) && !padKeyDown(combined, k, chosen));
    combined = now;
}

bool Gamepads::isDown(Key key) const
{
    // Back asks the main loop for a new game; the rules never read it.
    return key != Key::F1 && padKeyDown(combined, key, chosen);
}

} // namespace vk
