// The game state's members, its start and the drawing of the play field.
#include "game_state.h"

#include "cursor_interface.h"
#include "game_globals.h"
#include "gfx_interface.h"
#include "random.h"

#include <ctime>

// Sets up the play field once and draws it each frame. Init places the rockets first, because the
// launcher centres are averaged from their home positions, and the smoke and shields are then
// placed from those centres. Render paints from back to front, so the order of its calls decides
// what covers what. A pause leaves out the moving action but keeps the packages, markers and
// smoke.
int32_t g_missileCursor = 0;

static_assert(CEngineState_Game::PACKAGES == PACKAGE_COUNT, "one package per row");

CEngineState_Game::CEngineState_Game() {}

CEngineState_Game::~CEngineState_Game() { camera.Release(); }

bool CEngineState_Game::Init() {
    RandomSeed(static_cast<uint32_t>(std::time(nullptr)));
    if (g_cursor) {
        g_cursor->SetSize(32);
        g_cursor->SetOffset(16.0f, 16.0f);
    }

    // Without a graphics service the field is taken as 800 x 600, so Init can still run.
    const unsigned width = g_gfx ? unsigned(g_gfx->GetWidth()) : 800u;
    const unsigned height = g_gfx ? unsigned(g_gfx->GetHeight()) : 600u;
    background.Load(float(width), float(height), "xmas_bkg");
    background.Place(float(width / 2), float(height / 2));

    // Cleared because the loop below adds to them; a repeated Init would otherwise start from the
    // old centres.
    launcherCentre[0].Set(0.0f, 0.0f, 0.0f);
    launcherCentre[1].Set(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < ROCKETS; ++i) {
        // Five columns, 10 apart, in three rows: d runs -25, -15, -5, 5, 15, so the left rockets
        // stand at x 25 to 65. The right side subtracts d and mirrors this, from 775 down to 735.
        const float d = float((i % 5) * 10 - 25);
        const float r = i < 5 ? -10.0f : (i < 10 ? 0.0f : 10.0f);
        leftRockets[i].Init(i);
        leftRockets[i].SetHome(50.0f + d, 550.0f + r);
        // Numbers on the right continue after those on the left, so that no two rockets share one.
        rightRockets[i].Init(ROCKETS + i);
        rightRockets[i].SetHome(750.0f - d, 550.0f + r);
        launcherCentre[0] += leftRockets[i].GetHome();
        launcherCentre[1] += rightRockets[i].GetHome();
    }
    // The factor is 1/15 and fits only 15 rockets a side; it must change along with ROCKETS. The
    // sums average to (45, 550) on the left and (755, 550) on the right.
    for (CVector3& centre : launcherCentre)
        centre = centre * 0.06666667f;

    // Must follow the averaging, since the smoke rises from the finished centres.
    InitSmoke();
    for (int i = 0; i < EXPLOSIONS; ++i)
        explosions[i].Init(i);
    for (int k = 0; k < PACKAGES; ++k)
        packages[k].Init(g_packageRows[k]);
    for (CNewPackageMarker& marker : markers)
        marker.Init();
    for (CParticleBurst& burst : packageBursts)
        burst.InitSparks();
    for (int i = 0; i < MISSILES; ++i) {
        missiles[i].Init();
        // Lets a missile be traced back to its place in the array, which also matches its debris
        // burst.
        missiles[i].index = i;
        debrisBursts[i].InitDebris();
    }
    for (CBonus& bonus : bonusItems)
        bonus.Init();
    shieldLeft.Init();
    // Smaller y is higher on the screen, so the shield sits 15 above the launcher's centre, at
    // (45, 535) on the left.
    shieldLeft.SetPosition(launcherCentre[0].x, launcherCentre[0].y - 15.0f);
    shieldRight.Init();
    shieldRight.SetPosition(launcherCentre[1].x, launcherCentre[1].y - 15.0f);
    for (int i = 0; i < UFOS; ++i)
        ufos[i].Init(i);
    camera.Register();
    // Comes last, when every object above has been initialised.
    ResetLevel();
    return true;
}

void CEngineState_Game::InitSmoke() {
    for (int side = 0; side < 2; ++side)
        InitRisingSmoke(&launcherSmoke[side], launcherCentre[side].x, launcherCentre[side].y);
}

void CEngineState_Game::Render() {
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    background.Draw();
    if (!paused) {
        for (CBonus& bonus : bonusItems)
            bonus.Render();
        for (int i = 0; i < ROCKETS; ++i) {
            leftRockets[i].Render();
            rightRockets[i].Render();
        }
        shieldLeft.Render();
        shieldRight.Render();
        for (CUfo& ufo : ufos)
            ufo.Render();
        for (CExplosion& explosion : explosions)
            explosion.Render();
        for (CMissile& missile : missiles) {
            if (missile.IsBusy())
                missile.Render();
        }
    }
    // Outside the pause test, so packages and their markers remain visible while the game is
    // paused.
    for (int k = 0; k < PACKAGES; ++k) {
        packages[k].Render();
        markers[k].Render();
    }
    for (CParticleBurst& burst : packageBursts) {
        if (burst.IsActive())
            burst.Render();
    }
    // A second pause test, kept apart from the first so that debris is painted over the packages.
    if (!paused) {
        for (CParticleBurst& burst : debrisBursts) {
            if (burst.IsActive())
                burst.Render();
        }
    }
    launcherSmoke[0].Render();
    launcherSmoke[1].Render();
}
