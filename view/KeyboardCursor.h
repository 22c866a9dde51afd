// KeyboardCursor: the view's keyboard cursor, a world point that stands for the pointer. The
// arrows move it by kStep world units (with Shift kFineStep, with Ctrl kCoarseStep) and Home puts
// it on the grid node nearest the centre of the visible plane; it never leaves the visible plane.
// Space or Enter is a left click at it with the tool in use (an object picked up with the move
// tool is then carried by the arrows and dropped by Space or Enter again), Shift+F10 or the menu
// key a right click with the move tool. Its crosshair is drawn over the scene from a cursor key to
// the next pointer move, and a step repaints only the crosshair's old and new places. After each
// key it tells, once to screen readers and in the status bar's point pane, what the key did and
// what lies under the cursor.
//
// A part of CQuorvaneView, which owns it, shows it and hands it the cursor keys: it acts through
// the view's own presses and drags, the ones the mouse uses, so that keys and mouse leave the same
// scene. Interface thread only.
#pragma once

#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"
#include "platform/core/Types.h"
#include "view/PointWords.h"

#include <string>

class CDC;
class CQuorvaneDoc;
class CQuorvaneView;

// What a left press did, for the words the keyboard gives.
enum class PressResult {
    Nothing,
    PlacedPositive,
    PlacedNegative,
    PlacedLine,
    PlacedMobile,
    DeletedCharge,
    DeletedLine,
    DeletedMobile,
    TookCharge,
    TookSeed,
    TookMobile,
};

class KeyboardCursor {
public:
    // World units the cursor moves per arrow press: plain, with Shift, with Ctrl.
    static constexpr int kStep = 100;
    static constexpr int kFineStep = 10;
    static constexpr int kCoarseStep = 1000;
    // Half the side of the crosshair, in device pixels.
    static constexpr int kArm = 12;
    // How the plane is used from the keyboard, as a screen reader tells it on request.
    static constexpr const char* kKeysHelp =
        "Flechas: mover el cursor del teclado por el plano, 100 unidades (con Mayús, 10; con "
        "Ctrl, 1000). Inicio: centro del plano visible. Espacio o Intro: lo que hace un clic con "
        "la herramienta elegida (colocar, borrar, o tomar y soltar con la herramienta de mover). "
        "Escape: devolver a su sitio lo que se lleva. Mayús+F10 o tecla de menú: propiedades de "
        "la carga. F5: reiniciar la animación. Tab: barra de herramientas.";

    // Hidden, at the centre of the world until the first cursor key, which starts from the
    // centre of the visible plane.
    explicit KeyboardCursor(CQuorvaneView& view);

    CPoint Position() const { return m_position; }
    bool IsShown() const { return m_shown; }

    // A cursor key (an arrow, Home, Space, Enter, Shift+F10, the menu key): done and told. False
    // for any other key, which the cursor leaves alone.
    bool OnKey(CQuorvaneDoc* doc, UINT virtualKey);
    // Keeps the cursor inside the visible plane after the window or the scale changed; the view
    // repaints everything after that.
    void Clamp();
    // Hides the cursor (the pointer took over) and repaints its place; its point stays for the
    // next key.
    void Hide();
    // The crosshair, black with a white outline, on a context that carries the mapping.
    void Draw(CDC* dc) const;

    // The words for the dragged object moved, dropped or put back (empty without one).
    enum class DragWord { Moved, Dropped, Returned };
    std::string DragWords(DragWord word) const;
    // Tells the action's words (if any) and then what lies under the cursor, once to screen
    // readers and in the status bar's point pane; with the values shown, their numbers too, and
    // the values pane follows the cursor. After a step of a carried object (carryStep) only
    // where the cursor is and what changed since the words told last.
    void Tell(const std::string& action, bool carryStep = false);
    // Another scene is shown (New, Open, Pegar): the words told of the old one are forgotten and
    // the point pane emptied, so that nothing read of that scene stays on the screen.
    void ForgetWords();

private:
    // Moves the cursor to a world point clamped to the visible plane, shows it and repaints its
    // old and new places; false when the clamp changed the point.
    bool MoveTo(CPoint to);
    // The world area the crosshair covers, its outline included.
    CRect Area() const;
    // The status bar's point pane.
    void SetPointPane(const std::string& text);
    // The words for what a left press did with the tool in use.
    std::string PressWords(PressResult result) const;

    CQuorvaneView& m_view;
    CPoint m_position; // world units, always inside the visible plane
    bool m_shown = false;
    // Placed by a key at least once: before that, the first key starts from the centre of the
    // visible plane.
    bool m_placed = false;
    // The parts of the point's words told last, against which a carry step tells what changed.
    PointParts m_toldPoint;
};
