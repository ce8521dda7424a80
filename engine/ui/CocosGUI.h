#pragma once
// Everything the game includes through "ui/CocosGUI.h".
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"
#include "ui/UIWidget.h"
