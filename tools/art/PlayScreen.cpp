#include "Pictures.h"
namespace vk::art {
Frames playScreen(const ColourTable& c) { return {Canvas(320,400,c("floor",4)), Canvas(62,56,c("red",5)), Canvas(62,56,c("green",5)), Canvas(180,24,c("red",3))}; }
}
