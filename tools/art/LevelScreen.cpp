#include "Pictures.h"
namespace vk::art {
Frames levelScreen(const ColourTable& c) { Frames f{Canvas(320,400,c("navy",2)), Canvas(148,9,c("gold",5))}; for(int i=0;i<6;++i) f.push_back(Canvas(320,180,c("navy",4))); return f; }
}
