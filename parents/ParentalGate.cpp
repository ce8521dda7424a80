/*
 * A modal birth-year gate. init builds the dimming layer, the screen catchers and the panel, then
 * swings the panel in, keeping the buttons off and busy set until the swing ends. Each key press
 * adds a digit through pushNumber, which also puts that digit's image into its field. The fourth
 * digit turns the buttons off and plays the verdict, whose last step calls closePopup. closePopup
 * swings the panel out; finishClosing then turns the opener's input back on, runs the callbacks
 * and removes the gate.
 */
#include "parents/ParentalGate.h"

#include <ctime>
#include <new>

#include "2d/CCActionEase.h"
#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCLayer.h"
#include "2d/CCSprite.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "common/GameLayer.h"
#include "common/LayoutHelpers.h"
#include "common/Localization.h"
#include "common/SoundHelper.h"
#include "platform/CCFileUtils.h"
#include "ui/UIButton.h"

using namespace cocos2d;

namespace {

// The gate sits above anything else on the opener. Within the gate, the closing blocker's high
// order puts it over the other children.
const int kOpenerZOrder = 100000;
const int kClosingBlockerZOrder = 10000;
const int kDigitCount = 4;
const int kFirstFieldTag = 100;
const int kEnteredDigitTag = 1;
const float kSwingInSeconds = 0.7f;
const float kSwingOutSeconds = 0.5f;
const float kDigitPopSeconds = 0.1f;
// Both ends are inclusive: a year 18 years before the current one passes, 17 years before fails,
// and 101 years before fails.
const int kMinimumAge = 18;
const int kMaximumAge = 100;

const std::string kFolder = "parental-gate/";
const std::string kCatcherImage = kFolder + "empty-button.png";
const std::string kPanelImage = kFolder + "bg.png";

// The missing file is logged, and each caller decides whether that image is essential.
bool imageExists(const std::string& file)
{
    if (FileUtils::getInstance()->isFileExist(file)) return true;
    log("ParentalGate: missing image %s", file.c_str());
    return false;
}

// Scales a node so that its box covers the given size.
void stretchOver(Node* node, const Size& size)
{
    const Size own = node->getContentSize();
    // Each axis is scaled by target over own size: a 10×10 image over a 1024×768 area gets scales
    // of 102.4 and 76.8.
    node->setScale(size.width / own.width, size.height / own.height);
}

Vec2 centreOf(Node* node) { return Vec2(node->getContentSize().width / 2.0f, node->getContentSize().height / 2.0f); }

}  // namespace

// localtime_r fills the caller's own struct, not a shared static one. tm_year counts from 1900.
int getCurrentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

ParentalGate* ParentalGate::show(GameLayer* opener, const SuccessCallback& onSuccess, const CloseCallback& onClose)
{
    if (!opener) {
        log("ParentalGate::show(): no layer to show the gate on");
        return nullptr;
    }
    // Input goes off before the gate is built, so the screen below takes no touches while it
    // appears; finishClosing turns it back on.
    opener->setInputEnabled(false);
    ParentalGate* gate = ParentalGate::create();
    if (!gate) {
        // Without a gate nothing would ever switch the screen below back on.
        log("ParentalGate::show(): the gate could not be made");
        opener->setInputEnabled(true);
        return nullptr;
    }
    gate->onSuccess = onSuccess;
    gate->onClose = onClose;
    gate->opener = opener;
    opener->addChild(gate, kOpenerZOrder);
    return gate;
}

ParentalGate* ParentalGate::create()
{
    auto* gate = new (std::nothrow) ParentalGate();
    if (gate && gate->init()) {
        gate->autorelease();
        return gate;
    }
    // Deleting null does nothing. A gate whose init failed was never autoreleased, so it is freed
    // here.
    delete gate;
    return nullptr;
}

ParentalGate::~ParentalGate() = default;

bool ParentalGate::init()
{
    if (!Layer::init()) return false;
    // busy is already true from its initializer and is set again here. closePopup ignores every
    // request until the swing-in finishes.
    busy = true;
    // The panel's size is the measure of everything on it, and the screen catchers make the gate
    // modal: without either image there is no gate to show.
    if (!imageExists(kCatcherImage) || !imageExists(kPanelImage)) return false;

    const Size visible = Director::getInstance()->getVisibleSize();
    // The black layer is 20 points wider and taller than the visible area. It fades from clear to
    // an alpha of 200 out of 255 over half a second.
    dimLayer = LayerColor::create(Color4B(0, 0, 0, 255), visible.width + 20.0f, visible.height + 20.0f);
    dimLayer->setOpacity(0);
    dimLayer->runAction(FadeTo::create(0.5f, 200));
    addChild(dimLayer);

    // This catcher never joins buttons, so setButtonsEnabled never turns it off. It keeps touches
    // away from the opener even while every other button is disabled.
    addChild(createScreenCatcher("screen blocker"), -100);
    outsideButton = createScreenCatcher("outside");
    outsideButton->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::ENDED) closePopup(false);
    });
    addChild(outsideButton, 0);
    buttons.push_back(outsideButton);

    panel = createSprite(kPanelImage, this);
    const float pw = panel->getContentSize().width;
    const float ph = panel->getContentSize().height;
    // The hidden position is half a panel past the right edge and two panel heights below centre.
    // Both swings use it, together with a -90° turn.
    panelCenter = Vec2(getScreenWidth(0.5f), getScreenHeight(0.5f));
    panelHiddenPosition = Vec2(visible.width + pw / 2.0f, panelCenter.y - 2.0f * ph);
    // The contents are added before setButtonsEnabled(false) so that their buttons are already in
    // the list it turns off.
    addPanelContents(pw, ph);

    setButtonsEnabled(false);

    panel->setPosition(panelHiddenPosition);
    panel->setRotation(-90.0f);
    panel->runAction(Spawn::create(EaseBackOut::create(MoveTo::create(kSwingInSeconds, panelCenter)),
                                   EaseSineOut::create(RotateTo::create(kSwingInSeconds, 0.0f)), nullptr));
    // The buttons come on and busy clears only after the swing-in time, so no key or close tap
    // works mid-animation.
    runAction(Sequence::create(DelayTime::create(kSwingInSeconds), CallFunc::create([this]() {
                                   setButtonsEnabled(true);
                                   busy = false;
                               }),
                               nullptr));

    // The scale is set after the contents are placed in unscaled panel units, so they scale with
    // the panel. In landscape the panel's height becomes getShorterScreenSide(0.8f); otherwise its
    // width becomes getShorterScreenSide(0.9f).
    panel->setScale(visible.width > visible.height ? getShorterScreenSide(0.8f) / ph : getShorterScreenSide(0.9f) / pw);
    return true;
}

ui::Button* ParentalGate::createScreenCatcher(const std::string& name) const
{
    const Size visible = Director::getInstance()->getVisibleSize();
    // Each catcher is a button stretched over the visible area and centred on it, so it takes
    // touches anywhere on the screen.
    ui::Button* catcher = ui::Button::create(kCatcherImage);
    catcher->setName(name);
    stretchOver(catcher, visible);
    catcher->setPosition(Vec2(visible.width / 2.0f, visible.height / 2.0f));
    return catcher;
}

void ParentalGate::addPanelContents(float pw, float ph)
{
    // at turns fractions of the unscaled panel size into panel coordinates; for example, on a
    // 600×400 panel at(0.5f, 0.85f) is (300, 340).
    auto at = [pw, ph](float fx, float fy) { return Vec2(pw * fx, ph * fy); };

    ui::Button* close = addPanelButton(kFolder + "close_button.png", "", at(0.925f, 0.925f), 10);
    close->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
        if (type != ui::Widget::TouchEventType::ENDED) return;
        playClickSound();
        closePopup(false);
    });

    const std::string title = getLocalizedPath("parental_gate_title.png", "");
    if (imageExists(title)) createSprite(title, panel, 10, at(0.5f, 0.85f));

    // The four fields take tags 100 to 103, sit at a height of 0.58, and have x fractions of 0.14,
    // 0.34, 0.54 and 0.74.
    for (int i = 0; i < kDigitCount; ++i) {
        const std::string field = kFolder + "field.png";
        // A field without its image still holds the entered digit, so the count stays right.
        Node* holder = imageExists(field) ? static_cast<Node*>(createSprite(field, panel, 10)) : Node::create();
        // A bare Node has no parent yet, so it is added here. This way every field is on the panel
        // under its tag, which pushNumber relies on.
        if (!holder->getParent()) panel->addChild(holder, 10);
        holder->setPosition(at(0.14f + 0.2f * static_cast<float>(i), 0.58f));
        holder->setTag(kFirstFieldTag + i);
    }

    ui::Button* back =
        addPanelButton(kFolder + "back_button_normal.png", kFolder + "back_button_press.png", at(0.9f, 0.58f), 10);
    back->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::ENDED) onBackButton();
    });

    // This blocker lies under the panel's contents and takes taps on the panel's blank areas, so
    // they never reach the outside catcher and close the gate. It is not in buttons and stays
    // enabled.
    ui::Button* panelBlocker = ui::Button::create(kCatcherImage);
    stretchOver(panelBlocker, Size(pw, ph));
    panelBlocker->setPosition(at(0.5f, 0.5f));
    panel->addChild(panelBlocker, -100);

    // j runs from 1 to 10, so the top row reads 1 to 5 and the bottom row 6 to 9 then 0. For j =
    // 10 the digit is 0 and the column is (10 - 1) % 5 = 4, giving x = 0.136 + 4 × 0.182 = 0.864.
    for (int j = 1; j <= 10; ++j) {
        const int digit = j % 10;
        const float x = 0.136f + static_cast<float>((j - 1) % 5) * 0.182f;
        ui::Button* key = addPanelButton(kFolder + "number_button_normal.png", kFolder + "number_button_press.png",
                                         at(x, j <= 5 ? 0.347f : 0.154f), 0);
        key->setName("key " + std::to_string(digit));
        const std::string label = kFolder + std::to_string(digit) + "_w.png";
        if (imageExists(label)) createSprite(label, key, 0, centreOf(key));
        key->addTouchEventListener([this, digit](Ref*, ui::Widget::TouchEventType type) {
            if (type == ui::Widget::TouchEventType::ENDED) onDigitKey(digit);
        });
    }
}

ui::Button* ParentalGate::addPanelButton(const std::string& normal, const std::string& pressed, const Vec2& position,
                                         int z)
{
    // The result is not used here; the call only logs a missing image, and the button is made
    // either way.
    imageExists(normal);
    ui::Button* button = ui::Button::create(normal, pressed);
    button->setPosition(position);
    panel->addChild(button, z);
    // Every panel button joins buttons, so the gate can turn all of them on or off together.
    buttons.push_back(button);
    return button;
}

void ParentalGate::setButtonsEnabled(bool enabled)
{
    for (ui::Button* button : buttons) {
        button->setEnabled(enabled);
        // Brightness is set back on after each change, so the buttons keep their bright look
        // whether they are enabled or not.
        button->setBright(true);
    }
}

void ParentalGate::onDigitKey(int digit)
{
    // One try: a touch that was already under way when the fourth digit went in must not start a
    // second verdict.
    if (digits.size() >= static_cast<size_t>(kDigitCount)) return;
    playClickSound();
    pushNumber(digit);
    // With fewer than four digits, the gate just waits for more.
    if (digits.size() < static_cast<size_t>(kDigitCount)) return;
    // The buttons go off before the verdict so that no key, back or close tap lands while it
    // plays.
    setButtonsEnabled(false);
    // The four digits are read as one number, so 1, 2, 3, 4 gives 1234.
    showVerdict(checkAnswer(getNumber()));
}

void ParentalGate::onBackButton()
{
    // Taking a digit back during the verdict would pull a digit out from under its animation.
    if (digits.size() >= static_cast<size_t>(kDigitCount)) return;
    playClickSound();
    popNumber();
}

void ParentalGate::pushNumber(int digit)
{
    if (digits.size() >= static_cast<size_t>(kDigitCount)) return;
    digits.push_back(digit);
    // The field tag is 99 plus the new count: the first digit goes to tag 100 and the fourth to
    // tag 103.
    Node* field = panel->getChildByTag(kFirstFieldTag - 1 + static_cast<int>(digits.size()));
    const std::string image = kFolder + std::to_string(digit) + "_b.png";
    if (!field || !imageExists(image)) return;
    // The sprite gets the entered-digit tag, which is how popNumber and the verdict find it in the
    // field.
    Sprite* entered = createSprite(image, field, 0, centreOf(field), Vec2(0.5f, 0.5f), kEnteredDigitTag, "", 0.0f);
    entered->runAction(ScaleTo::create(kDigitPopSeconds, 1.0f));
}

void ParentalGate::popNumber()
{
    if (digits.empty()) return;
    // The field is looked up before pop_back, while the count still points at the last digit; with
    // three digits that is tag 102.
    Node* field = panel->getChildByTag(kFirstFieldTag - 1 + static_cast<int>(digits.size()));
    digits.pop_back();
    Node* entered = field ? field->getChildByTag(kEnteredDigitTag) : nullptr;
    if (!entered) return;
    // The pop-in is stopped so that it cannot work against the shrink that follows.
    entered->stopAllActions();
    // The sprite is out of the count at once, so a quick next digit gets a sprite of its own.
    entered->setTag(-1);
    entered->runAction(Sequence::create(ScaleTo::create(kDigitPopSeconds, 0.0f), RemoveSelf::create(true), nullptr));
}

int ParentalGate::getNumber() const
{
    int number = 0;
    // The digits fold from left to right, and leading zeros drop out: 0, 0, 4, 2 gives 42.
    for (int digit : digits) number = number * 10 + digit;
    return number;
}

bool ParentalGate::checkAnswer(int year) const
{
    // A year in the future gives a negative age and fails.
    const int age = getCurrentYear() - year;
    return age >= kMinimumAge && age <= kMaximumAge;
}

Sprite* ParentalGate::enteredDigitSprite(int index) const
{
    Node* field = panel->getChildByTag(kFirstFieldTag + index);
    // The index runs from 0 to 3. The result is null when the field is missing, has no entered
    // digit, or that child is not a Sprite.
    return field ? dynamic_cast<Sprite*>(field->getChildByTag(kEnteredDigitTag)) : nullptr;
}

FiniteTimeAction* ParentalGate::onDigitSprite(int index, ActionInterval* action) const
{
    // A digit whose image is missing keeps its time in the wave so the verdict lasts as long.
    Sprite* sprite = enteredDigitSprite(index);
    if (sprite) return TargetedAction::create(sprite, action);
    return DelayTime::create(action->getDuration());
}

void ParentalGate::showVerdict(bool right)
{
    Vector<FiniteTimeAction*> steps;
    if (right) {
        // A right answer waits 0.7 s, plays its sound, then runs a wave: each step grows one digit
        // to 1.5 while the one before it shrinks back to 1. With four digits that is five steps of
        // 0.2 s.
        const float step = 0.2f;
        auto grow = [step]() { return EaseSineIn::create(ScaleTo::create(step, 1.5f)); };
        auto shrink = [step]() { return EaseSineOut::create(ScaleTo::create(step, 1.0f)); };
        steps.pushBack(DelayTime::create(0.7f));
        steps.pushBack(CallFunc::create([this]() { playSoundEffect(rightSound, false, 1.0f); }));
        steps.pushBack(onDigitSprite(0, grow()));
        for (int i = 1; i < kDigitCount; ++i) {
            steps.pushBack(Spawn::create(onDigitSprite(i - 1, shrink()), onDigitSprite(i, grow()), nullptr));
        }
        steps.pushBack(onDigitSprite(kDigitCount - 1, shrink()));
    } else {
        Sprite* first = enteredDigitSprite(0);
        // The shift is a fifth of the first digit's drawn width, or 0 when there is no sprite. The
        // digits move left by it and then right by it, ending where they started.
        const float shift = first ? 0.2f * first->getContentSize().width * first->getScaleX() : 0.0f;
        auto shake = [this](float dx) {
            Vector<FiniteTimeAction*> together;
            for (int i = 0; i < kDigitCount; ++i) {
                together.pushBack(onDigitSprite(i, EaseSineIn::create(MoveBy::create(0.1f, Vec2(dx, 0.0f)))));
            }
            return Spawn::create(together);
        };
        steps.pushBack(DelayTime::create(0.4f));
        steps.pushBack(CallFunc::create([this]() { playSoundEffect(wrongSound, false, 1.0f); }));
        steps.pushBack(shake(-shift));
        steps.pushBack(shake(shift));
        steps.pushBack(DelayTime::create(0.5f));
    }
    // Both branches end in closePopup, with the verdict passed as success.
    steps.pushBack(CallFunc::create([this, right]() { closePopup(right); }));
    runAction(Sequence::create(steps));
}

void ParentalGate::closePopup(bool success)
{
    log("ParentalGate::closePopup()");
    // busy makes closing happen once and blocks it during the swing-in; nothing clears it after
    // this point.
    if (busy) return;
    busy = true;
    setButtonsEnabled(false);

    dimLayer->runAction(FadeOut::create(kSwingOutSeconds));
    panel->runAction(Spawn::create(EaseBackIn::create(MoveTo::create(kSwingOutSeconds, panelHiddenPosition)),
                                   EaseSineIn::create(RotateTo::create(kSwingOutSeconds, -90.0f)), nullptr));
    runAction(Sequence::create(DelayTime::create(kSwingOutSeconds),
                               CallFunc::create([this, success]() { finishClosing(success); }), nullptr));
    // The closing blocker takes touches for the rest of the swing-out, on top of the already
    // disabled buttons.
    addChild(createScreenCatcher("closing blocker"), kClosingBlockerZOrder);
}

void ParentalGate::finishClosing(bool success)
{
    // The callbacks may open another gate or push a scene; the gate must outlive them.
    retain();
    // Input comes back before the callbacks, so a callback that opens another gate on the same
    // opener can turn it off again.
    if (opener) opener->setInputEnabled(true);
    // onSuccess runs only on a right answer, and it runs before onClose, which is told the outcome
    // either way.
    if (success && onSuccess) onSuccess();
    if (onClose) onClose(success);
    // This stops the gate's actions and removes it from the opener; the retain above keeps it
    // alive until release.
    removeFromParentAndCleanup(true);
    release();
}
