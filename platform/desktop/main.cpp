// Process entry. The desktop application controller takes over from here once it exists.
#include "cocos2d.h"

int main(int, char**)
{
    cocos2d::log("KoruZud: no scene yet");
    return 0;
}
