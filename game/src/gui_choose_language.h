// CGui_ChooseLanguage: the first screen, which asks for the language and hands over to the intro.
#pragma once

#include "menu.h"
#include "screen.h"
#include "screen_tables.h"

class CGui_ChooseLanguage : public CScreen {
public:
    CGui_ChooseLanguage();
    ~CGui_ChooseLanguage() override;
    // With a language stored it only asks for the intro and stays inactive.
    bool Init() override;
    void Exit() override;
    const char* GetName() override { return "CGui_ChooseLanguage"; }
    void Render() override;
    void Update(ActionBuffer* actions, float step) override;

    int HitTest() const { return menu.HitTest(); }
    // Stores the selected language and asks for the intro.
    void Select();

    CMenu menu;
    bool active = false;
    CScreenCamera camera;
    CPicture background;
    CPicture logo;
    int titleX = 0;
};
