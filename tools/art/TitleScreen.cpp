#include "Pictures.h"
namespace vk::art {
Frames titleScreen(const ColourTable& c) { return {Canvas(320,400,c("sky",4)), Canvas(154,10,c("red",5)), Canvas(50,66,c("grey",9))}; }
}
