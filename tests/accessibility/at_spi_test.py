#!/usr/bin/env python3
"""Reads the running program the way a screen reader does, through the desktop accessibility bus
(AT-SPI): the toolbar's button names, roles and states (commands, tools and switches, the tool in
use, unavailable buttons in the keyboard's path), the view's name and its description of the
scene before and after charges and lines are placed, the properties dialog's roles and names,
every toolbar command reached and run from the keyboard alone, the events a screen reader
presents (no news from the status bar's repaint words, the scene's description told once per
change), and the words told after each move of the keyboard cursor and each action at it, for
scenes whose potential and field are known: each told once, in order, as a notification in the
status bar, which Orca speaks whatever has the focus; and the animation's start, stop and end
with its reason, told the same way.

Run it inside its own session bus:
    dbus-run-session -- python3 at_spi_test.py PROGRAM DESKTOP_ENTRY
It starts its own Xvfb; the program is clicked with xdotool where AT-SPI says things are. It also
checks that the window's class is the one the desktop entry names."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("python3-pyatspi is missing (scripts/setup.sh installs it)")
    sys.exit(77)

PROGRAM = None
DESKTOP_ENTRY = None
# The bindings warn about their own use of deprecated calls.
warnings.simplefilter("ignore", DeprecationWarning)
DEADLINE = 20.0  # seconds any awaited condition may take

EMPTY = ("Ninguna carga positiva, ninguna carga negativa, ninguna línea equipotencial, "
         "sin carga móvil")


def pump():
    """Lets pyatspi take in the events that arrived."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, condition, deadline=DEADLINE):
    """Polls condition until it gives a true value, failing with what after the deadline."""
    end = time.monotonic() + deadline
    last_error = None
    while time.monotonic() < end:
        pump()
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # the tree may change under the reader
            last_error = error
        time.sleep(0.05)
    raise AssertionError("timed out waiting for %s (%s)" % (what, last_error))


def inside_status_bar(acc):
    """True when acc is the status bar or lies inside it."""
    while acc is not None:
        if acc.getRole() == pyatspi.ROLE_STATUS_BAR:
            return True
        acc = acc.parent
    return False


class Heard:
    """Records, while it is registered, what a screen reader is told: the notifications that show
    themselves (their words, in order), the view's description changes and every event from the
    status bar or inside it. Qt sends a name or description change with the object, not the new
    text, so a description is read from the view when the event comes."""

    TYPES = ("object:state-changed:showing", "object:property-change",
             "object:text-changed", "object:visible-data-changed")

    def __init__(self, test):
        self.test = test
        self.said = []
        self.descriptions = []
        self.status_events = []
        pyatspi.Registry.registerEventListener(self.on_event, *self.TYPES)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.on_event, *self.TYPES)

    def on_event(self, event):
        try:
            source = event.source
            if source.get_process_id() != self.test.program.pid:
                return
            role = source.getRole()
            if role == pyatspi.ROLE_NOTIFICATION and event.type.startswith(
                    "object:state-changed:showing"):
                if event.detail1:
                    self.said.append(source.name)
                return
            if inside_status_bar(source):
                self.status_events.append(event.type)
            elif role == pyatspi.ROLE_CANVAS and event.type.endswith("accessible-description"):
                self.descriptions.append(source.description)
        except Exception:  # the source went away meanwhile
            pass

    def wait_said(self, count):
        """Waits until count notifications were told since the last clear; returns them."""
        try:
            wait_for("%d notifications" % count, lambda: len(self.said) >= count)
        except AssertionError as error:
            raise AssertionError("%s; told: %s" % (error, self.said)) from None
        return list(self.said)

    def clear(self):
        pump()
        self.said.clear()
        self.descriptions.clear()
        self.status_events.clear()


def states(acc):
    return acc.getState()


def find(root, role, name=None):
    return pyatspi.findDescendant(
        root, lambda a: a is not None and a.getRole() == role and (name is None or a.name == name))


def find_all(root, role):
    return pyatspi.findAllDescendants(root, lambda a: a is not None and a.getRole() == role)


def centre(acc):
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return x + w // 2, y + h // 2


class ScreenReaderView(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="quorvane-atspi-")
        read, write = os.pipe()
        cls.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                     "1600x1200x24", "-nolisten", "tcp"], pass_fds=(write,))
        cls.addClassCleanup(cls.stop, cls.xvfb)
        cls.addClassCleanup(shutil.rmtree, cls.work, ignore_errors=True)
        os.close(write)
        with os.fdopen(read) as pipe:
            cls.display = ":" + pipe.readline().strip()
        # The clicks are placed by the fixed scale's pixels: the user's choice of that scale is
        # in the settings, so that the size of the screen does not fit the plane to the window.
        settings = os.path.join(cls.work, "config",
                                "Aplicaciones generadas con el Asistente para aplicaciones local")
        os.makedirs(settings)
        with open(os.path.join(settings, "Quorvane.ini"), "w") as ini:
            ini.write("[Ver]\nAjustarPlano=0\n")
        env = dict(os.environ, DISPLAY=cls.display, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", HOME=cls.work,
                   XDG_CONFIG_HOME=os.path.join(cls.work, "config"))
        cls.env = env
        os.environ["DISPLAY"] = cls.display
        # The bus and its registry first: a program that starts before them is never listed.
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.childCount
        # A toolkit option on the command line is the toolkit's, not a file to open.
        cls.program = subprocess.Popen([PROGRAM, "-platform", "xcb"], env=env)
        cls.addClassCleanup(cls.stop, cls.program)
        cls.app = wait_for("the program on the accessibility bus", lambda: next(
            (a for a in desktop if a is not None and a.get_process_id() == cls.program.pid),
            None))
        cls.view = wait_for("the view", lambda: find(cls.app, pyatspi.ROLE_CANVAS))
        # The start-up picture, drawn inside the window, goes by itself; until then it takes the
        # first click or key.
        wait_for("the main window alone", lambda: len(
            [w for w in cls.app if w is not None and states(w).contains(pyatspi.STATE_SHOWING)]) == 1)
        wait_for("the start-up picture gone", lambda: pyatspi.findDescendant(
            cls.app, lambda a: a is not None and a.name == "Presentación de Quorvane" and
            states(a).contains(pyatspi.STATE_SHOWING)) is None)

    @staticmethod
    def stop(process):
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    # ---- helpers ----------------------------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], check=True, env=self.env)

    def click_world(self, x, y, button=1):
        """Clicks the point (x, y) of the plane: 10000 world units span 1400 pixels, y up."""
        vx, vy, _, _ = self.view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.xdotool("mousemove", vx + x * 14 // 100, vy + (10000 - y) * 14 // 100,
                     "click", button)

    def button(self, name):
        return wait_for("button " + name, lambda: next(
            (b for b in self.toolbar_buttons() if b.name == name), None))

    def toolbar_buttons(self):
        # Commands are push buttons, tools and switches check boxes (on or off); the bar's own
        # extension button has no name.
        bar = find(self.app, pyatspi.ROLE_TOOL_BAR)
        return [b for b in bar if b is not None and b.name and
                b.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX) and
                states(b).contains(pyatspi.STATE_SHOWING)]

    def press(self, name):
        """Runs a toolbar command through the button's own accessible action."""
        action = self.button(name).queryAction()
        action.doAction(0)

    def choose(self, tool):
        """Chooses a tool and waits until the program has taken it: the action travels on the
        accessibility bus, the clicks that follow through the X server, and on a busy machine a
        click may otherwise reach the view before the tool does. Every tool's button is told
        checked while the tool is in use, the delete and mobile charge tools' too, which are
        drawn never pressed."""
        self.press(tool)
        wait_for("the tool " + tool,
                 lambda: states(self.button(tool)).contains(pyatspi.STATE_CHECKED))

    def choose_told(self, tool, leaving):
        """Chooses a tool and checks what a reader is told of the change: the tool's button
        checked and the one of the tool it replaces, leaving, not, and never the other way
        round (an event read before the program has settled the state would say so)."""
        toggled = []
        listener = lambda e: toggled.append((e.source.name, e.detail1))
        pyatspi.Registry.registerEventListener(listener, "object:state-changed:checked")
        try:
            self.choose(tool)
            wait_for("the tools' changes told",
                     lambda: (tool, 1) in toggled and (leaving, 0) in toggled)
        finally:
            pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:checked")
        self.assertNotIn((tool, 0), toggled)
        self.assertNotIn((leaving, 1), toggled)

    def focused_button(self):
        return next((b for b in self.toolbar_buttons()
                     if states(b).contains(pyatspi.STATE_FOCUSED)), None)

    def catch_up(self):
        """Takes in every event that the program raised up to now, with no time waited: it is
        asked twice for the view's place on the screen, a question that it answers on its
        interface thread between two pieces of its work, and the bus delivers one program's
        messages in the order in which it sent them. The first answer comes once the work in
        hand is done, the second once what that work left queued (its repaint, say) is done
        too; every event raised before an answer arrives before it."""
        for _ in range(2):
            self.view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pump()

    def expect_description(self, text):
        try:
            wait_for("the description «%s»" % text, lambda: self.view.description == text)
        except AssertionError as error:
            raise AssertionError("%s; it reads «%s»" % (error, self.view.description)) from None

    # ---- the checks, in the order a user meets them -----------------------------------------

    def test_1_toolbar_names_and_states(self):
        names = [b.name for b in self.toolbar_buttons()]
        self.assertEqual(names, [
            "Mueve Objetos", "Crea Cargas Positivas", "Crea Cargas Negativas", "Suprime Objetos",
            "Crea Carga Movil", "Crea Líneas Equipotenciales", "Suprime Equipotenciales",
            "Dibuja Voltajes", "Dibuja Campos Eléctricos", "Dibuja Equipotenciales",
            "Dibuja Puntos de Control", "Dibuja Vectores", "Dibuja Líneas de Medición",
            "Muestra Valores", "Animación", "Aumenta Velocidad", "Disminuye Velocidad",
            "Acerca de"])
        # Each button: a command (a push button) or a tool or switch (a check box, on or off),
        # and on the empty plane, whether it can run. Without charges there is nothing to delete
        # nor to trace lines around, and no line to delete.
        COMMAND, OFF, ON = "command", "off", "on"
        expected = {
            "Mueve Objetos": (ON, True), "Crea Cargas Positivas": (OFF, True),
            "Crea Cargas Negativas": (OFF, True), "Suprime Objetos": (OFF, False),
            "Crea Carga Movil": (OFF, True), "Crea Líneas Equipotenciales": (OFF, False),
            "Suprime Equipotenciales": (COMMAND, False), "Dibuja Voltajes": (ON, True),
            "Dibuja Campos Eléctricos": (OFF, True), "Dibuja Equipotenciales": (ON, True),
            "Dibuja Puntos de Control": (ON, True), "Dibuja Vectores": (ON, True),
            "Dibuja Líneas de Medición": (OFF, True), "Muestra Valores": (OFF, True),
            "Animación": (OFF, True), "Aumenta Velocidad": (COMMAND, True),
            "Disminuye Velocidad": (COMMAND, True), "Acerca de": (COMMAND, True)}
        for name, (kind, available) in expected.items():
            with self.subTest(button=name):
                button = self.button(name)
                state = states(button)
                self.assertEqual(button.getRole(), pyatspi.ROLE_PUSH_BUTTON if kind == COMMAND
                                 else pyatspi.ROLE_CHECK_BOX)
                self.assertEqual(state.contains(pyatspi.STATE_CHECKED), kind == ON)
                self.assertEqual(state.contains(pyatspi.STATE_ENABLED), available)
                self.assertEqual(state.contains(pyatspi.STATE_SENSITIVE), available)
                # An unavailable button stays in the keyboard's path, to be heard.
                self.assertTrue(state.contains(pyatspi.STATE_FOCUSABLE))

    def test_2_view_describes_the_scene(self):
        self.assertEqual(self.view.name, "Plano de trabajo")
        self.expect_description(EMPTY)
        changes = []
        pyatspi.Registry.registerEventListener(
            lambda e: changes.append(e.source.description),
            "object:property-change:accessible-description")
        try:
            # Each tool is changed only once the clicks made with the one before have landed:
            # the clicks and the change of tool reach the program by different ways.
            self.choose("Crea Cargas Positivas")
            for x in (2400, 5600):
                self.click_world(x, 8300)
            self.expect_description("2 cargas positivas, ninguna carga negativa, ninguna línea "
                                    "equipotencial, sin carga móvil")
            self.choose("Crea Cargas Negativas")
            self.click_world(4000, 6500)
            self.expect_description("2 cargas positivas, 1 carga negativa, ninguna línea "
                                    "equipotencial, sin carga móvil")
            self.choose("Crea Líneas Equipotenciales")
            for x in (1500, 4000, 8000):
                self.click_world(x, 9300)
            self.expect_description("2 cargas positivas, 1 carga negativa, 3 líneas "
                                    "equipotenciales, sin carga móvil")
            self.choose("Crea Carga Movil")
            self.click_world(8600, 9500)
            self.expect_description("2 cargas positivas, 1 carga negativa, 3 líneas "
                                    "equipotenciales, carga móvil detenida")
            # Readers are told of the change, not only able to ask for it.
            wait_for("a change event", lambda: changes and changes[-1] == self.view.description)
        finally:
            pyatspi.Registry.deregisterEventListener(
                None, "object:property-change:accessible-description")
        self.assertTrue(states(self.button("Suprime Objetos")).contains(pyatspi.STATE_ENABLED))

    def test_3_properties_dialog(self):
        self.choose("Mueve Objetos")
        self.click_world(2400, 8300, button=3)
        dialog = wait_for("the dialog", lambda: find(self.app, pyatspi.ROLE_DIALOG,
                                                     "Propiedades de la Fuente"))
        # The focus starts on the charge's value; the labels read without their colon.
        wait_for("the focus on the charge's value", lambda: (lambda focused: focused is not None
                 and focused.name == "Nano Coulombs")(find(dialog, pyatspi.ROLE_TEXT) and next(
                     (e for e in find_all(dialog, pyatspi.ROLE_TEXT)
                      if states(e).contains(pyatspi.STATE_FOCUSED)), None)))
        self.assertEqual(sorted(label.name for label in find_all(dialog, pyatspi.ROLE_LABEL)
                                if label.name), ["Nano Coulombs", "Peso en gramos"])
        positive = find(dialog, pyatspi.ROLE_RADIO_BUTTON, "Positivo")
        negative = find(dialog, pyatspi.ROLE_RADIO_BUTTON, "Negativo")
        self.assertIsNotNone(positive)
        self.assertIsNotNone(negative)
        self.assertTrue(states(positive).contains(pyatspi.STATE_CHECKED))
        self.assertFalse(states(negative).contains(pyatspi.STATE_CHECKED))
        self.assertEqual(positive.description, "Signo")
        edits = {e.name: e for e in find_all(dialog, pyatspi.ROLE_TEXT)}
        self.assertEqual(sorted(edits), ["Nano Coulombs", "Peso en gramos"])
        self.assertEqual(edits["Nano Coulombs"].queryText().getText(0, -1), "1")
        # A fixed charge has no weight to edit.
        self.assertFalse(states(edits["Peso en gramos"]).contains(pyatspi.STATE_ENABLED))
        preview = find(dialog, pyatspi.ROLE_IMAGE)
        self.assertIsNotNone(preview)
        self.assertEqual((preview.name, preview.description),
                         ("Carga positiva", "Vista previa del signo"))

        negative.queryAction().doAction(0)
        wait_for("the negative sign", lambda: states(negative).contains(pyatspi.STATE_CHECKED))
        wait_for("the preview's sign", lambda: preview.name == "Carga negativa")
        find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Aceptar").queryAction().doAction(0)
        self.expect_description("1 carga positiva, 2 cargas negativas, 3 líneas "
                                "equipotenciales, carga móvil detenida")

    def test_4_toolbar_from_the_keyboard(self):
        # Focus on the plane (a click with the move tool on empty space changes nothing).
        self.click_world(9000, 6000)
        wait_for("the view's focus", lambda: states(self.view).contains(pyatspi.STATE_FOCUSED))
        self.xdotool("key", "Tab")
        first = self.button("Mueve Objetos")
        wait_for("the first button's focus",
                 lambda: states(first).contains(pyatspi.STATE_FOCUSED))
        # Along the bar to "Dibuja Campos Eléctricos", skipping nothing that can run. Each
        # arrow waits for the focus to move, so that no key is pressed ahead of the program.
        target = self.button("Dibuja Campos Eléctricos")
        for _ in range(20):
            if states(target).contains(pyatspi.STATE_FOCUSED):
                break
            before = self.focused_button()
            self.xdotool("key", "Right")
            wait_for("the focus past " + before.name,
                     lambda: (lambda now: now is not None and now.name != before.name)(
                         self.focused_button()))
        wait_for("the field button's focus",
                 lambda: states(target).contains(pyatspi.STATE_FOCUSED))
        self.assertFalse(states(target).contains(pyatspi.STATE_CHECKED))
        self.xdotool("key", "space")
        wait_for("the field arrows on", lambda: states(target).contains(pyatspi.STATE_CHECKED))
        self.xdotool("key", "Return")
        wait_for("the field arrows off",
                 lambda: not states(target).contains(pyatspi.STATE_CHECKED))
        # Escape goes back to the plane; the plane's own Escape is untouched.
        self.xdotool("key", "Escape")
        wait_for("the view's focus again",
                 lambda: states(self.view).contains(pyatspi.STATE_FOCUSED))
        # Shift+Tab reaches the last button, the about box, which opens from the keyboard.
        self.xdotool("key", "shift+Tab")
        about = self.button("Acerca de")
        wait_for("the about button's focus", lambda: states(about).contains(pyatspi.STATE_FOCUSED))
        self.xdotool("key", "space")
        box = wait_for("the about box", lambda: find(self.app, pyatspi.ROLE_DIALOG))
        self.xdotool("key", "Escape")
        wait_for("the about box closed", lambda: not states(box).contains(pyatspi.STATE_SHOWING))

    def test_5_window_matches_the_desktop_entry(self):
        # Desktops on X match a window to its installed entry by the window's class.
        with open(DESKTOP_ENTRY, encoding="utf-8") as entry:
            wanted = next(line.split("=", 1)[1].strip() for line in entry
                          if line.startswith("StartupWMClass="))
        windows = subprocess.run(["xdotool", "search", "--pid", str(self.program.pid)],
                                 env=self.env, capture_output=True, text=True).stdout.split()
        classes = set()
        for window in windows:
            prop = subprocess.run(["xprop", "-id", window, "WM_CLASS"], env=self.env,
                                  capture_output=True, text=True).stdout
            if "=" in prop:
                classes.add(prop.split("=", 1)[1].split(",")[-1].strip().strip('"'))
        self.assertEqual(classes, {wanted})


    def status_panes(self):
        bar = find(self.app, pyatspi.ROLE_STATUS_BAR)
        return [pane.name for pane in bar if pane is not None]

    def test_6_quiet_repaint_words_and_summary_once(self):
        # The animation's steps repaint a little area ("CHICO"), its end the whole view
        # ("PANTALLA"): the pane shows and reads its words, but no event tells them, and the
        # scene's description is told once when the animation starts and once when it stops.
        heard = Heard(self)
        self.addCleanup(heard.close)
        for _ in range(10):  # slower steps, so that the small repaints are seen
            self.press("Disminuye Velocidad")
        heard.clear()
        animation = self.button("Animación")
        self.press("Animación")
        wait_for("the small repaints' words", lambda: "CHICO" in self.status_panes())
        if states(animation).contains(pyatspi.STATE_CHECKED):
            self.press("Animación")
        wait_for("the animation stopped",
                 lambda: not states(animation).contains(pyatspi.STATE_CHECKED))
        wait_for("the whole repaint's words", lambda: "PANTALLA" in self.status_panes())
        stopped = ("1 carga positiva, 2 cargas negativas, 3 líneas equipotenciales, carga móvil "
                   "detenida")
        self.expect_description(stopped)
        self.catch_up()
        self.assertEqual(heard.status_events, [])
        self.assertEqual(heard.descriptions, [
            "1 carga positiva, 2 cargas negativas, 3 líneas equipotenciales, carga móvil en "
            "movimiento", stopped])
        # The start and the stop are told once each (the walk may have ended by itself first).
        self.assertEqual(len(heard.said), 2, heard.said)
        self.assertEqual(heard.said[0], "Animación en marcha")
        self.assertRegex(heard.said[1], "^Animación (detenida|terminada, la carga móvil .*)$")

    # ---- the keyboard cursor ------------------------------------------------------------------
    # The arrows move the cursor 100 world units (1 % of the plane), Home brings it to the
    # centre of the visible plane, Space or Enter act at it with the current tool. After each,
    # the view tells once "<what the action did>, <what lies at the cursor>" (the action's words
    # only after an action), where the words are those of DescribePoint.

    WHERE = re.compile(r"(\d+) % desde la izquierda, (\d+) % desde arriba")

    def keys(self, *keys):
        self.xdotool("key", "--delay", "0", *keys)

    def new_scene(self):
        """An empty scene, the old one not saved, and the keyboard focus on the plane."""
        self.xdotool("key", "ctrl+n")
        # An empty scene never changed asks nothing.
        box = wait_for("the question", lambda: find(self.app, pyatspi.ROLE_ALERT) or
                       find(self.app, pyatspi.ROLE_DIALOG) or self.view.description == EMPTY)
        if box is not True:
            find(box, pyatspi.ROLE_PUSH_BUTTON, "No").queryAction().doAction(0)
        self.expect_description(EMPTY)
        self.choose("Mueve Objetos")
        self.click_world(9000, 9000)  # empty space: the move tool takes nothing
        wait_for("the view's focus", lambda: states(self.view).contains(pyatspi.STATE_FOCUSED))

    def expect_told(self, heard, expected):
        """Each entry is told once, in order: a regular expression for a whole message."""
        heard.wait_said(len(expected))
        self.catch_up()
        said = list(heard.said)
        self.assertEqual(len(said), len(expected), said)
        for message, pattern in zip(said, expected):
            self.assertRegex(message, "^" + pattern + "$")
        heard.clear()
        return said

    def test_7_keyboard_cursor_words(self):
        self.new_scene()
        heard = Heard(self)
        self.addCleanup(heard.close)
        heard.clear()
        self.keys("Home")
        centre = self.expect_told(heard, [self.WHERE.pattern + ", sin cargas, sin campo"])[0]
        x, y = (int(v) for v in self.WHERE.match(centre).groups())
        at = lambda dx, dy: "%d %% desde la izquierda, %d %% desde arriba" % (x + dx, y + dy)
        act = lambda words, rest: re.escape(words) + "[,.] " + re.escape(rest)

        # A fast run of arrows: every step told once, in order, none lost.
        self.keys(*["Right"] * 10)
        self.expect_told(heard, [re.escape(at(i, 0) + ", sin cargas, sin campo")
                                 for i in range(1, 11)])
        self.keys(*["Left"] * 10)
        heard.wait_said(10)
        heard.clear()

        # One positive charge of 1 nC at the centre: on it the field has no direction; 1 m
        # (10 steps) away its potential is 9 V and its field 9 V/m, away from it; 1.41 m away on
        # the diagonal, 6.4 V and 4.5 V/m.
        self.choose("Crea Cargas Positivas")
        self.keys("space")
        self.expect_told(heard, [act("carga positiva colocada", at(0, 0) + ", carga positiva "
                                     "de 1 nC, potencial positivo muy fuerte, campo indefinido "
                                     "sobre la carga")])
        self.expect_description("1 carga positiva, ninguna carga negativa, ninguna línea "
                                "equipotencial, sin carga móvil")
        self.keys(*["Right"] * 10)
        told = self.expect_told(heard, [re.escape(at(i, 0)) + ", .*" for i in range(1, 11)])
        self.assertEqual(told[-1], at(10, 0) + ", potencial positivo muy fuerte, campo débil "
                                               "hacia el este")
        self.keys(*["Up"] * 10)
        told = self.expect_told(heard, [re.escape(at(10, -i)) + ", .*" for i in range(1, 11)])
        self.assertEqual(told[-1], at(10, -10) + ", potencial positivo muy fuerte, campo débil "
                                                 "hacia el noreste")

        # With a negative charge there, the point 1 m north of the positive charge and 1 m west
        # of the negative one is on their dipole's neutral line: 0 V, and 9 V/m north plus
        # 9 V/m east.
        self.choose_told("Crea Cargas Negativas", "Crea Cargas Positivas")
        self.keys("Return")
        self.expect_told(heard, [act("carga negativa colocada", at(10, -10) + ", carga "
                                     "negativa de 1 nC, potencial negativo muy fuerte, campo "
                                     "indefinido sobre la carga")])
        self.keys(*["Left"] * 10)
        told = self.expect_told(heard, [re.escape(at(10 - i, -10)) + ", .*"
                                        for i in range(1, 11)])
        self.assertEqual(told[-1], at(0, -10) + ", potencial neutro, campo medio hacia el "
                                                "noreste")

        # Picking up the positive charge and dropping it one step east: told once each.
        self.choose("Mueve Objetos")
        self.keys("Home")
        heard.wait_said(1)
        heard.clear()
        self.keys("space")
        self.expect_told(heard, [act("carga tomada", at(0, 0)) + ", .*"])
        # A carry step tells where the charge is; the rest is as the words before said.
        self.keys("Right")
        self.expect_told(heard, [act("carga movida", at(1, 0))])
        self.keys("space")
        self.expect_told(heard, [act("carga soltada", at(1, 0) + ", carga positiva de 1 nC, "
                                     "potencial positivo muy fuerte, campo indefinido sobre la "
                                     "carga")])

        # The delete tool at the negative charge. Its button is drawn never pressed, yet a
        # reader is told that it is now the tool in use, and that the move tool is not.
        self.choose_told("Suprime Objetos", "Mueve Objetos")
        self.keys(*["Right"] * 9, *["Up"] * 10)
        heard.wait_said(19)
        heard.clear()
        self.keys("space")
        self.expect_told(heard, [act("carga borrada", at(10, -10)) + ", .*"])
        self.expect_description("1 carga positiva, ninguna carga negativa, ninguna línea "
                                "equipotencial, sin carga móvil")
        # Shift+F10 where there is nothing to edit says so.
        self.keys("shift+F10")
        self.expect_told(heard, [act("nada que editar aquí", at(10, -10)) + ", .*"])
        # The cursor's words in the status bar change with every step; none is news.
        self.assertEqual(heard.status_events, [])

    def test_8_unavailable_buttons_are_heard(self):
        # On the empty plane the delete tool cannot run: the arrows stop on it all the same, and
        # a reader hears it unavailable; Space there changes no tool.
        self.new_scene()
        self.xdotool("key", "Tab")
        first = self.button("Mueve Objetos")
        wait_for("the first button's focus", lambda: states(first).contains(pyatspi.STATE_FOCUSED))
        delete = self.button("Suprime Objetos")
        for name in ("Crea Cargas Positivas", "Crea Cargas Negativas", "Suprime Objetos"):
            self.xdotool("key", "Right")
            wait_for("the focus on " + name,
                     lambda: states(self.button(name)).contains(pyatspi.STATE_FOCUSED))
        self.assertFalse(states(delete).contains(pyatspi.STATE_SENSITIVE))
        self.xdotool("key", "space")
        self.xdotool("key", "Right")
        wait_for("the focus past the delete tool",
                 lambda: states(self.button("Crea Carga Movil")).contains(pyatspi.STATE_FOCUSED))
        self.assertTrue(states(first).contains(pyatspi.STATE_CHECKED))
        self.assertFalse(states(delete).contains(pyatspi.STATE_CHECKED))
        self.xdotool("key", "Escape")
        wait_for("the view's focus", lambda: states(self.view).contains(pyatspi.STATE_FOCUSED))

    def test_9_animation_start_and_end_told_with_the_reason(self):
        # A mobile charge alone falls out through the bottom edge; one above a negative charge
        # falls onto it. F5 starts again from the start.
        heard = Heard(self)
        self.addCleanup(heard.close)
        cases = [
            ("the plane's bottom edge", [], "Animación terminada, la carga móvil salió del plano"),
            ("a fixed charge", [(5000, 4000)],
             "Animación terminada, la carga móvil chocó con una carga fija"),
        ]
        for what, negatives, end in cases:
            with self.subTest(what):
                self.new_scene()
                if negatives:
                    self.choose("Crea Cargas Negativas")
                    for x, y in negatives:
                        self.click_world(x, y)
                self.choose("Crea Carga Movil")
                self.click_world(5000, 5000)
                self.expect_description("Ninguna carga positiva, %s, ninguna línea "
                                        "equipotencial, carga móvil detenida" %
                                        ("1 carga negativa" if negatives else
                                         "ninguna carga negativa"))
                heard.clear()
                self.press("Animación")
                self.expect_told(heard, ["Animación en marcha", re.escape(end)])
                self.choose("Mueve Objetos")
                self.click_world(9000, 9000)
                wait_for("the view's focus",
                         lambda: states(self.view).contains(pyatspi.STATE_FOCUSED))
                heard.clear()
                self.keys("F5")
                self.expect_told(heard, ["Animación en marcha desde el inicio", re.escape(end)])

if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    DESKTOP_ENTRY = sys.argv.pop(1)
    unittest.main(verbosity=2)
