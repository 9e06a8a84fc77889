#!/usr/bin/python3
"""What Orca, the desktop's screen reader, says of the game, as a blind
player meets it. Each check runs the program under Orca in a private session
(scripts/orca_session) and reads what Orca says from its debug log.

    orca_checks.py tab-stops GAME          every Tab stop in each language
    orca_checks.py turns SCRIPTED_TURNS N  each kind of event in language N (0 Czech,
                                           1 French, 2 English), a person's and a
                                           computer's
    orca_checks.py one-seat-game GAME      a whole game by Orca's own keys
    orca_checks.py flat-review-at-scales GAME
                                           flat review's clicks at 1.5 and 2 times
    orca_checks.py message-at-scales SCRIPTED_TURNS
                                           the game-over message's OK by flat review
                                           at 1.5 and 2 times
    orca_checks.py tree SCRIPTED_TURNS     the tree and every event's source, as an
                                           accessibility client finds them, in every
                                           state

Exit status 0 when every check held.
"""

import importlib.machinery
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
orca_session = importlib.machinery.SourceFileLoader(
    "orca_session", os.path.join(HERE, "..", "..", "scripts", "orca_session")).load_module()

# What the game says, by language: Czech, French, English (the flags' order).
LANGUAGES = [
    {
        "board": "Hrací plán", "die": "Kostka", "minimise": "Minimalizovat", "quit": "Ukončit",
        "effects": "Hlasitost zvuků", "music": "Hlasitost hudby",
        "full": "plná hlasitost", "music_level": "-15,0 dB",
        "seats": ["Červený hráč", "Zelený hráč", "Žlutý hráč", "Modrý hráč"],
        "colours": ["Červený", "Zelený", "Žlutý", "Modrý"], "colon": ":",
        "objects": ["červenou figurku %d", "zelenou figurku %d", "žlutou figurku %d",
                    "modrou figurku %d"],
        "b_enters": "figurka %d nasazena", "b_moves": "figurka %d na %d",
        "b_home": "figurka %d do domečku, pole %d", "b_captures": "%s, vyhazuje %s",
        "b_no_six": "bez šestky", "b_no_move": "nemůže táhnout", "b_place": "%s: %s místo.",
        "in_list": "červený hráč", "in_list_green": "zelený hráč",
        "edits": ["Jméno červeného hráče", "Jméno zeleného hráče", "Jméno žlutého hráče",
                  "Jméno modrého hráče"],
        "hints": ["Kdo hraje za červeného: Nikdo, Počítač nebo Člověk",
                  "Kdo hraje za zeleného: Nikdo, Počítač nebo Člověk",
                  "Kdo hraje za žlutého: Nikdo, Počítač nebo Člověk",
                  "Kdo hraje za modrého: Nikdo, Počítač nebo Člověk"],
        "human": "Člověk", "computer": "Počítač", "nobody": "Nikdo",
        "flags": ["Hrát česky", "Hrát francouzsky", "Hrát anglicky"],
        "new_game": "Nová hra",
        "figures": ["Červená figurka %d", "Zelená figurka %d", "Žlutá figurka %d",
                    "Modrá figurka %d"],
        "captured": "%s je vyhozena zpět na start.",
        "throws": "%s hodil %d.", "throw_again": "Nepadla šestka: házejte znovu.",
        "three_failed": "Ani třetím hodem nepadla šestka.",
        "no_move": "Žádná figurka nemůže táhnout.", "movable": "Táhnout mohou figurky %s.",
        "enters": "%s vstupuje do hry na pole %d.", "moves": "%s táhne na %s.",
        "square": "pole %d", "goes_home": "%s vchází do domečku na pole %d.",
        "on_turn": "%s je na tahu.", "finished": "%s dokončil hru na %s místě.",
        "ordinals": ["1.", "2.", "3.", "4."], "game_over": "Konec hry.",
        "places": "Pořadí: %s.", "place_entry": "%s místo: %s",
        "new": "Nová hra.", "seat_kind": "%s: %s.",
    },
    {
        "board": "Plateau", "die": "Dé", "minimise": "Réduire", "quit": "Quitter",
        "effects": "Volume des effets", "music": "Volume de la musique",
        "full": "volume maximal", "music_level": "-15,0 dB",
        "seats": ["Le joueur rouge", "Le joueur vert", "Le joueur jaune", "Le joueur bleu"],
        "colours": ["Rouge", "Vert", "Jaune", "Bleu"], "colon": " :",
        "objects": ["le pion rouge %d", "le pion vert %d", "le pion jaune %d", "le pion bleu %d"],
        "b_enters": "pion %d entre", "b_moves": "pion %d sur %d",
        "b_home": "pion %d à l'arrivée, case %d", "b_captures": "%s, prend %s",
        "b_no_six": "pas de six", "b_no_move": "pas de coup", "b_place": "%s : %s place.",
        "in_list": "le joueur rouge", "in_list_green": "le joueur vert",
        "edits": ["Nom du joueur rouge", "Nom du joueur vert", "Nom du joueur jaune",
                  "Nom du joueur bleu"],
        "hints": ["Qui joue les rouges : Personne, L`ordinateur ou L`homme",
                  "Qui joue les verts : Personne, L`ordinateur ou L`homme",
                  "Qui joue les jaunes : Personne, L`ordinateur ou L`homme",
                  "Qui joue les bleus : Personne, L`ordinateur ou L`homme"],
        "human": "L`homme", "computer": "L`ordinateur", "nobody": "Personne",
        "flags": ["Jouer en tchèque", "Jouer en français", "Jouer en anglais"],
        "new_game": "Le jeu nouveau",
        "figures": ["Le pion rouge %d", "Le pion vert %d", "Le pion jaune %d",
                    "Le pion bleu %d"],
        "captured": "%s est pris et retourne au départ.",
        "throws": "%s fait %d.", "throw_again": "Pas de six : relancez.",
        "three_failed": "Pas de six en trois lancers.",
        "no_move": "Aucun pion ne peut jouer.", "movable": "Pions jouables : %s.",
        "enters": "%s entre en jeu sur la case %d.", "moves": "%s va sur la %s.",
        "square": "case %d", "goes_home": "%s entre à l'arrivée, case %d.",
        "on_turn": "%s joue.", "finished": "%s termine à la %s place.",
        "ordinals": ["1re", "2e", "3e", "4e"], "game_over": "Fin de la partie.",
        "places": "Classement : %s.", "place_entry": "%s place : %s",
        "new": "Nouvelle partie.", "seat_kind": "%s : %s.",
    },
    {
        "board": "Board", "die": "Die", "minimise": "Minimise", "quit": "Quit",
        "effects": "Effects volume", "music": "Music volume",
        "full": "full level", "music_level": "-15.0 dB",
        "seats": ["Red player", "Green player", "Yellow player", "Blue player"],
        "colours": ["Red", "Green", "Yellow", "Blue"], "colon": ":",
        "objects": ["Red figure %d", "Green figure %d", "Yellow figure %d", "Blue figure %d"],
        "b_enters": "figure %d enters", "b_moves": "figure %d to %d",
        "b_home": "figure %d home, slot %d", "b_captures": "%s, captures %s",
        "b_no_six": "no six", "b_no_move": "no move", "b_place": "%s: %s place.",
        "in_list": "Red player", "in_list_green": "Green player",
        "edits": ["Red player's name", "Green player's name", "Yellow player's name",
                  "Blue player's name"],
        "hints": ["Who plays red: Nobody, Computer or Human",
                  "Who plays green: Nobody, Computer or Human",
                  "Who plays yellow: Nobody, Computer or Human",
                  "Who plays blue: Nobody, Computer or Human"],
        "human": "Human", "computer": "Computer", "nobody": "Nobody",
        "flags": ["Play in Czech", "Play in French", "Play in English"],
        "new_game": "New game",
        "figures": ["Red figure %d", "Green figure %d", "Yellow figure %d", "Blue figure %d"],
        "captured": "%s is captured and goes back to its yard.",
        "throws": "%s throws %d.", "throw_again": "No six: throw again.",
        "three_failed": "No six in three throws.",
        "no_move": "No figure can move.", "movable": "Figures that can move: %s.",
        "enters": "%s enters the board on square %d.", "moves": "%s moves to %s.",
        "square": "square %d", "goes_home": "%s reaches home slot %d.",
        "on_turn": "%s is on turn.", "finished": "%s finishes in %s place.",
        "ordinals": ["1st", "2nd", "3rd", "4th"], "game_over": "Game over.",
        "places": "Places: %s.", "place_entry": "%s place: %s",
        "new": "New game.", "seat_kind": "%s: %s.",
    },
]
FLAG_NAMES = ["Čeština", "Français", "English"]

failures = []
spent = {}  # seconds spent in each kind of step, for the record


def timed(kind, run, *args):
    start = time.monotonic()
    try:
        return run(*args)
    finally:
        spent[kind] = spent.get(kind, 0.0) + time.monotonic() - start


def check(what, condition, detail=""):
    print(f"{'ok  ' if condition else 'FAIL'} {what}{'' if condition else ': ' + detail}",
          flush=True)
    if not condition:
        failures.append(what)
    return condition


def said_in_order(spoken, expected):
    """Whether the expected lines were all said, in this order, among others."""
    at = 0
    for line in spoken:
        if at < len(expected) and line == expected[at]:
            at += 1
    return at == len(expected)


# ---------------------------------------------------------------- Tab stops

def tab_stops(t, language):
    """What each Tab stop is heard as, from the die round the card: the lines
    each must be said with, in order."""
    stops = [[f"{t['board']} panel.", f"{t['die']} push button."]]
    for p in range(4):
        stops.append([f"{t['seats'][p]} panel.", f"{t['human']} check box checked.",
                      f"{t['hints'][p]}."])
    for p in range(4):
        stops.append([f"{t['seats'][p]} panel.", f"{t['edits'][p]} text."])
    stops.append([f"{t['effects']} slider 0.", f"{t['full']}."])
    stops.append([f"{t['minimise']} push button."])
    stops.append([f"{t['quit']} push button."])
    stops.append([f"{t['music']} slider 30.", f"{t['music_level']}."])
    for flag in range(3):
        stops.append([f"{FLAG_NAMES[flag]} push button.", f"{t['flags'][flag]}."])
    stops.append([f"{t['new_game']} push button."])
    return stops


def check_tab_stops(game):
    with orca_session.OrcaSession() as session:
        session.launch([game], wait_speech=r"push button")
        session.settle()
        language = 0
        stop = 0
        # Round the card three times, each time in the language of the flag
        # pressed on the way: Czech, then French, then English.
        for _ in range(3 * 17):
            stop = (stop + 1) % 17
            expected = tab_stops(LANGUAGES[language], language)[stop]
            mark = session.mark()
            session.key("Tab")
            try:
                session.wait_speech(re.escape(expected[-1]), since=mark, timeout=10)
            except orca_session.SessionError:
                pass
            spoken = session.said(mark)
            check(f"{['Czech', 'French', 'English'][language]} stop {stop}: {expected[-1]}",
                  said_in_order(spoken, expected), f"heard {spoken}")
            if stop == 14 + language and language < 2:
                # The next language's flag, pressed with the space bar.
                language += 1
                session.key("space")
                session.settle()


# ------------------------------------------------------------------- Turns

def run_driver_command(program, command, timeout=10):
    """Sends the driver one command and waits until it has answered."""
    since = len(program.lines)
    program.send(command)
    program.wait_output(r"^(ok|error)", since=since, timeout=timeout)


def brief(t, player, faces, what):
    """A computer's turn as the game tells it: colour, faces, what came of them."""
    return f"{t['colours'][player - 1]} {', '.join(map(str, faces))}{t['colon']} {what}."


def check_turns(driver, language):
    t = LANGUAGES[language]
    name = ["Czech", "French", "English"][language]
    with orca_session.OrcaSession() as session:
        program = session.launch([driver], wait_speech=r"push button")
        program.wait_output(r"^ready")
        session.settle()

        def run(command, timeout=10):
            run_driver_command(program, command, timeout)

        def heard(what, commands, expected, timeout=10):
            mark = session.mark()
            for command in commands:
                run(command)
            try:
                session.wait_speech(re.escape(expected[-1]), since=mark, timeout=timeout)
            except orca_session.SessionError:
                pass
            spoken = session.said(mark)
            return check(what, said_in_order(spoken, expected),
                         f"expected {expected}, heard {spoken}")

        def game_over_closed():
            # The game-over message is read as it opens; Return closes it.
            session.wait_speech(r"^OK push button", timeout=10)
            mark = session.mark()
            session.key("Return")
            run("wait-quiet", timeout=15)
            # The window is active again and Orca presents it and what has
            # the focus: on a busy machine that comes late, and would be
            # heard in the midst of the next turn, the die's state in place
            # of its news.
            try:
                session.wait_speech(r" frame\.$", since=mark, timeout=10)
            except orca_session.SessionError:
                pass
            session.settle()

        red, green, yellow = t["seats"][0], t["seats"][1], t["seats"][2]
        red1, red2 = t["figures"][0] % 1, t["figures"][0] % 2
        green2 = t["figures"][1] % 2
        run(f"lang {language}")

        # A person's turns.
        run("seats HHNN")
        heard(f"{name}: a new game", ["new"], [t["new"] + " " + t["on_turn"] % red])
        heard(f"{name}: a failed throw", ["throw 2"],
              [t["throws"] % (red, 2) + " " + t["throw_again"]])
        heard(f"{name}: three failed throws", ["throw 3", "throw 4"],
              [t["throws"] % (red, 4) + " " + t["three_failed"] + " " + t["on_turn"] % green])
        heard(f"{name}: a six", ["turn 1", "throw 6"],
              [t["throws"] % (red, 6) + " " + t["movable"] % "1, 2, 3, 4"])
        heard(f"{name}: an entry", ["move 1 1"],
              [t["enters"] % (red1, 1) + " " + t["on_turn"] % red])
        heard(f"{name}: a capture", ["put 1 2 5", "put 2 2 8", "turn 1", "throw 3", "move 1 2"],
              [" ".join([t["moves"] % (red2, t["square"] % 8), t["captured"] % green2,
                         t["on_turn"] % green])])
        # A 5 takes red's only figure on the track past its home column.
        heard(f"{name}: no figure can move", ["put 1 1 48", "put 1 2 -12", "put 1 3 -13",
                                               "put 1 4 -14", "turn 1", "throw 5"],
              [t["throws"] % (red, 5) + " " + t["no_move"] + " " + t["on_turn"] % green])
        heard(f"{name}: the home column", ["put 1 1 46", "turn 1", "throw 3", "move 1 1"],
              [t["goes_home"] % (red1, 1) + " " + t["on_turn"] % green])
        heard(f"{name}: a place and the end of the game",
              ["seats HNNN", "put 1 1 -16", "put 1 2 48", "put 1 3 -17", "put 1 4 -18",
               "turn 1", "throw 1", "move 1 2"],
              [" ".join([t["goes_home"] % (red2, 1),
                         t["finished"] % (red, t["ordinals"][0]), t["game_over"],
                         t["places"] % (t["place_entry"] % (t["ordinals"][0], t["in_list"]))])])
        game_over_closed()

        # A computer's turns, each told in one short line once it is played;
        # green plays with a loaded die between two people. Each is told as
        # it is when nothing told before is still being said.
        run("seats HCHN")
        # Yellow's seat, turned Human, takes the focus to its name edit; the
        # computer's press on the die would take it back in the midst of its
        # turn, and Orca, late on a busy machine, would say the die there in
        # place of the turn's news. The focus goes back to the die first.
        run("focus-die")
        session.settle()
        heard(f"{name}: a computer's capture",
              ["new", "put 2 1 20", "put 1 2 23", "load 3", "hush", "start 2"],
              [brief(t, 2, [3], t["b_captures"] % (t["b_moves"] % (1, 23), t["objects"][0] % 2))
               + " " + t["on_turn"] % yellow])
        heard(f"{name}: a computer's three failed throws",
              ["new", "load 1 3 4", "hush", "start 2"],
              [brief(t, 2, [1, 3, 4], t["b_no_six"]) + " " + t["on_turn"] % yellow])
        # A six enters and plays again; the second line may come shorter,
        # as the first may still be being said.
        mark = session.mark()
        for command in ["new", "load 6 2", "hush", "start 2"]:
            run(command)
        try:
            session.wait_speech(re.escape(t["on_turn"] % yellow), since=mark, timeout=15)
        except orca_session.SessionError:
            pass
        spoken = session.said(mark)
        entries = [f for f in range(1, 5) if brief(t, 2, [6], t["b_enters"] % f) in spoken]
        figure = entries[0] if entries else 0
        then = re.compile(rf"^{re.escape(t['colours'][1])}( 2)?{t['colon']} (\D+ )?{figure} \D+ 15\. "
                          + re.escape(t["on_turn"] % yellow) + "$")
        check(f"{name}: a computer's entry and its next throw",
              figure and any(then.match(line) for line in spoken), f"heard {spoken}")
        heard(f"{name}: a computer without a move",
              ["new", "put 2 1 12", "put 2 2 -26", "put 2 3 -27", "put 2 4 -28", "load 5",
               "hush", "start 2"],
              [brief(t, 2, [5], t["b_no_move"]) + " " + t["on_turn"] % yellow])
        heard(f"{name}: a computer's last figure home, its place and the end of the game",
              ["seats HNNN", "new", "put 2 1 12", "put 2 2 -26", "put 2 3 -27", "put 2 4 -28",
               "seats NCNN", "load 1", "hush", "start 2"],
              [" ".join([brief(t, 2, [1], t["b_home"] % (1, 1)),
                         t["b_place"] % (t["colours"][1], t["ordinals"][0]), t["game_over"],
                         t["places"] % (t["place_entry"] % (t["ordinals"][0],
                                                            t["in_list_green"]))])])
        game_over_closed()

        # A computer seat plays by itself from a new game, with the die as it falls.
        run("seats NCNN")
        run("hush")
        mark = session.mark()
        run("new")
        try:
            session.wait_speech(rf"^{re.escape(t['colours'][1])} [1-6](, [1-6])*{t['colon']} \w",
                                since=mark, timeout=10)
            check(f"{name}: a computer's own throw", True)
        except orca_session.SessionError:
            check(f"{name}: a computer's own throw", False, f"heard {session.said(mark)}")
        run("seats NNNN")
        run("wait-quiet", timeout=15)


# ---------------------------------------------------------- A whole game

def check_one_seat_game(game):
    t = LANGUAGES[2]
    red = t["seats"][0]
    with orca_session.OrcaSession(keep=os.environ.get("ORCA_CHECKS_KEEP")) as session:
        session.launch([game], wait_speech=r"push button")
        session.settle()
        # English: from the die back over New game to its flag, then the
        # space bar.
        tab_to(session, r"^English push button", back=True)
        session.key("space")
        session.settle()
        # The other three seats to Nobody, one press of the space bar each:
        # the seat boxes follow the die.
        for seat in t["seats"][1:]:
            tab_to(session, rf"^{seat} panel\.", r"check box")
            mark = session.mark()
            session.key("space")
            session.wait_speech(r": Nobody\.$", since=mark)
        # Back over the seat boxes to the die.
        tab_to(session, rf"^{t['die']} push button", back=True)

        throws = moves = 0
        track = {}  # red's figures out of the yard: the square, 100 home
        started = time.monotonic()
        news = ""
        reviewing = False  # in flat review, left there after a move
        while time.monotonic() - started < 600:
            # A throw: Orca's left click on the focused die, out of flat
            # review (leaving it is the key just before).
            mark = session.mark()
            timed("click", session.review, *(["KP_Subtract"] if reviewing else []), "KP_Divide")
            reviewing = False
            throws += 1
            news = timed("game's answer", wait_news, session, mark, t)
            movable = re.search(t["movable"].replace("%s", r"([\d, ]+)").replace(".", r"\."),
                                news)
            if t["game_over"] in news or not movable:
                if t["game_over"] in news:
                    break
                continue
            # A move: flat review entered at the focused die, its picture of
            # the screen taken afresh, along the lines to a figure that can
            # move, a left click. A figure from the yard first, else the one
            # furthest behind, so that a figure stays on the track and throws
            # seldom fail.
            figures = [int(f) for f in movable.group(1).split(",")]
            figure = min(figures, key=lambda f: track.get(f, 0))
            timed("enter flat review", review_from_focus, session)
            reviewing = True
            if not timed("find the figure", review_to, session, t["figures"][0] % figure):
                check(f"red figure {figure} is found in flat review", False,
                      f"{news}; lines: {seen}")
                break
            mark = session.mark()
            timed("click", session.review, "KP_Divide")
            moves += 1
            news = timed("game's answer", wait_news, session, mark, t)
            for number, square in re.findall(r"Red figure (\d) (?:enters the board on|moves to) "
                                             r"square (\d+)", news):
                track[int(number)] = int(square)
            for number in re.findall(r"Red figure (\d) reaches home", news):
                track[int(number)] = 100
            if t["game_over"] in news:
                break
        print("time spent: " + ", ".join(f"{kind} {seconds:.0f} s" for kind, seconds in spent.items()))
        check(f"a whole game to its end: {throws} throws, {moves} moves in "
              f"{time.monotonic() - started:.0f} s",
              t["finished"] % (red, t["ordinals"][0]) in news and t["game_over"] in news, news)
        # The game-over message, read as it opens, is closed with Return.
        session.wait_speech(r"^OK push button", since=mark, timeout=10)
        session.key("Return")


def check_flat_review_at_scales(game):
    """At 1.5 and 2 times the window is larger on the screen; flat review's
    left click still lands on what it reviews: the die, a figure, a flag, a
    seat box and the New game button each do what a mouse press does."""
    t = LANGUAGES[2]
    for scale in ("1.5", "2"):
        with orca_session.OrcaSession(screen="2048x1536x24") as session:
            session.launch([game], env={"QT_SCALE_FACTOR": scale}, wait_speech=r"push button")
            session.settle()
            last_seen.clear()

            def click(what, zone, answer):
                if zone and not review_to(session, zone):
                    return check(f"at {scale}: {what} is found in flat review", False,
                                 f"lines: {seen}")
                mark = session.mark()
                session.review("KP_Divide")
                if answer is None:
                    return True
                try:
                    session.wait_speech(answer, since=mark, timeout=10)
                    return check(f"at {scale}: a click on {what}", True)
                except orca_session.SessionError:
                    return check(f"at {scale}: a click on {what}", False,
                                 f"heard {session.said(mark)}")

            review_from_focus(session)
            click("the die", None, r"^Červený hráč (hodil|nehodil)")
            review_from_focus(session)
            click("a figure", "Červená figurka 1", r"^(Tahle figurka|Červená figurka 1 vstupuje)")
            # The flag takes no focus; what follows is found by its English name.
            click("the English flag", "English", None)
            review_from_focus(session)
            click("a seat box", "checked Human", r"player: Nobody\.$")
            review_from_focus(session)
            click("the New game button", t["new_game"], rf"^{re.escape(t['new'])}")


def check_message_at_scales(driver):
    """At 1.5 and 2 times, flat review's left click on the game-over
    message's OK closes it, as a mouse click does."""
    for scale in ("1.5", "2"):
        with orca_session.OrcaSession(screen="2048x1536x24") as session:
            program = session.launch([driver], env={"QT_SCALE_FACTOR": scale},
                                     wait_speech=r"push button")
            program.wait_output(r"^ready")
            session.settle()

            def run(command, timeout=10):
                run_driver_command(program, command, timeout)

            # Red's last figure goes home: the game is over.
            for command in ("lang 2", "seats HNNN", "new", "put 1 1 -16", "put 1 2 48",
                            "put 1 3 -17", "put 1 4 -18", "turn 1", "throw 1", "move 1 2"):
                run(command)
            session.wait_speech(r"^OK push button", timeout=10)
            # Flat review at the message, where the focus is or along its lines
            # to the OK, and a left click.
            mark = session.mark()
            review_from_focus(session)
            session.settle()
            if not session.said(mark)[-1:] == ["OK"] and not review_to(session, "OK"):
                check(f"at {scale}: the game-over message's OK is found in flat review", False,
                      f"lines: {seen}")
            session.review("KP_Divide")
            try:
                run("wait-closed", timeout=10)
                check(f"at {scale}: a click on the game-over message's OK closes it", True)
            except orca_session.SessionError as error:
                check(f"at {scale}: a click on the game-over message's OK closes it", False,
                      str(error))
                session.key("Return")


# An accessibility client of the session's own, as a screen reader is one:
# it walks the game's whole tree when told, and checks every event's source
# as the event comes: its parent must list it at the index it reports.
TREE_CLIENT = r'''
import sys, pyatspi
from gi.repository import GLib
events, strays = [0], {}
def where(node):
    try:
        return f"{node.getRoleName()} '{node.name}'"
    except Exception:
        return "a gone object"
def held(node):
    try:
        parent, index = node.parent, node.getIndexInParent()
        if parent is None or node.getRole() == pyatspi.ROLE_APPLICATION:
            return True
        return index >= 0 and parent.getChildAtIndex(index) == node
    except Exception:
        return True  # gone meanwhile: no answer is no zombie
def in_message(node):
    try:
        while node is not None:
            if node.getRole() == pyatspi.ROLE_ALERT:
                return True
            node = node.parent
    except Exception:
        return True
    return False
def on_event(event):
    events[0] += 1
    if event.source is not None and not held(event.source):
        key = f"{event.type} from {where(event.source)} in {where(event.source.parent)}"
        strays.setdefault(key, [0, event.source])[0] += 1
def walk(node, path, found):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        at = f"{path}/{i} {where(child)}"
        if child is None:
            found.append(f"{path}/{i} missing")
        elif child.parent != node:
            found.append(f"{at} names another parent")
        elif child.getIndexInParent() != i:
            found.append(f"{at} says it is at {child.getIndexInParent()}")
        else:
            walk(child, at, found)
def answer(source, condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    if line.startswith("walk"):
        found, objects = [], 0
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None:
                walk(app, app.name, found)
        print("walk " + ("; ".join(found) or "held"), flush=True)
    else:
        # Read when it came, a moment late: the game-over message, walked
        # while it was open, may be closed and gone by then.
        lasting = [f"{k} x{n}" for k, (n, node) in strays.items()
                   if not held(node) and not in_message(node)]
        print(f"events {events[0]} " + ("; ".join(lasting) or "held"), flush=True)
    return True
pyatspi.Registry.registerEventListener(on_event, "object:", "window:", "focus:")
GLib.io_add_watch(sys.stdin, GLib.IO_IN, answer)
print("listening", flush=True)
pyatspi.Registry.start()
'''


def check_tree(driver):
    """The tree a screen reader reads holds together in every state, and
    every event comes from an object in it."""
    import subprocess
    with orca_session.OrcaSession(orca=False) as session:
        program = session.launch([driver])
        program.wait_output(r"^ready", timeout=20)
        client = subprocess.Popen(["/usr/bin/python3", "-c", TREE_CLIENT], env=session.env,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        client.stdout.readline()

        def ask(what):
            client.stdin.write(what + "\n")
            client.stdin.flush()
            return client.stdout.readline().strip()

        def run(command, timeout=15):
            since = len(program.lines)
            program.send(command)
            program.wait_output(r"^(ok|error)", since=since, timeout=timeout)

        def walked(state):
            answer = ask("walk")
            check(f"the tree holds together {state}", answer == "walk held", answer)

        walked("at the start")
        for language, name in enumerate(["Czech", "French", "English"]):
            run(f"lang {language}")
            walked(f"in {name}")
        for command in ["seats HHNN", "new", "throw 6"]:
            run(command)
        walked("with options waiting")
        # Red's last figure home: red takes the first place, yellow is on turn.
        for command in ["seats HNHN", "move 1 1", "put 1 1 48", "put 1 2 -16", "put 1 3 -17",
                        "put 1 4 -18", "turn 1", "throw 1", "move 1 1", "wait-turn 3"]:
            run(command)
        walked("with a finished seat")
        # Yellow's too: the game is over, its message open until Return.
        for command in ["put 3 1 24", "put 3 2 -36", "put 3 3 -37", "put 3 4 -38", "turn 3",
                        "throw 1", "move 3 1"]:
            run(command)
        walked("with the game-over message open")
        session.xdotool("key", "Return")
        run("wait-quiet")
        walked("after the game")
        # Four computer seats play two turns.
        for command in ["seats CCCC", "new", "wait-turn 3"]:
            run(command, timeout=30)
        walked("while the computer plays")
        answer = ask("events")
        check("every event comes from an object in the tree", answer.endswith(" held"), answer)
        client.stdin.close()
        try:
            client.wait(5)
        except subprocess.TimeoutExpired:
            client.kill()


def tab_to(session, *patterns, most=25, back=False):
    """Tabs (shift+Tab when going back) until one stop is heard saying all
    the patterns."""
    for _ in range(most):
        mark = session.mark()
        session.key("shift+Tab" if back else "Tab")
        try:
            # The stop is said at once, a line or a few.
            session.wait_speech(r".", since=mark, timeout=3)
            session.settle(quiet=0.1)
        except orca_session.SessionError:
            continue
        said = session.said(mark)
        if all(any(re.search(p, line) for line in said) for p in patterns):
            return
    raise orca_session.SessionError(f"no Tab stop said {patterns}")


def review_from_focus(session):
    """Enters flat review afresh at the focused object; out of it first, if
    Orca still was in it."""
    mark = session.mark()
    session.review("KP_Subtract")
    spoken = session.wait_speech(r"flat review", since=mark)
    if spoken.text.startswith("Leaving"):
        mark = session.mark()
        session.review("KP_Subtract")
        session.wait_speech(r"^Entering flat review", since=mark)


# Where each object was last found in flat review, in lines below the die
# (negative: above): a figure moves a few lines at a time.
last_seen = {}
seen = []  # the lines the last search went through


def review_to(session, zone):
    """Moves flat review from the die to the named object: first the way it
    was last found, then the other way, then along its line word by word."""
    first = 1 if last_seen.get(zone, 1) >= 0 else -1
    seen.clear()
    for way in (first, -first):
        step, back = ("KP_9", "KP_7") if way > 0 else ("KP_7", "KP_9")
        moved = 0
        for _ in range(25):
            mark = session.mark()
            # Orca has said the line once it has handled the key.
            session.review(step)
            said = session.said(mark)
            if not said:
                # Nothing past the last line; a key Orca was slow to take
                # is heard a moment later, on a busy machine up to a second.
                try:
                    said = [session.wait_speech(r".", since=mark, timeout=1.0).text]
                except orca_session.SessionError:
                    break
            # A notice shown on the same line is said after it, apart.
            line = next((s for s in said if zone in s), said[-1])
            seen.append(line)
            moved += 1
            if zone in line:
                last_seen[zone] = way * moved
                for _ in line[:line.index(zone)].split():
                    session.review("KP_6")
                return True
        for _ in range(moved):
            session.review(back)
    return False


def wait_news(session, mark, t):
    """What the game told after a click, once it has come to rest: the turn,
    another throw, the figures to move, or the end of the game."""
    try:
        session.wait_speech(r"(is on turn|throw again|can move: [\d, ]+|Places: .*)\.$",
                            since=mark, timeout=10)
    except orca_session.SessionError:
        pass
    return " ".join(session.said(mark))


def main():
    orca_session.ensure_private_bus()
    what, program, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    {"tab-stops": check_tab_stops, "turns": check_turns, "one-seat-game": check_one_seat_game,
     "flat-review-at-scales": check_flat_review_at_scales,
     "message-at-scales": check_message_at_scales,
     "tree": check_tree}[what](program, *map(int, rest))
    print(f"{len(failures)} failed" if failures else "all held")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
