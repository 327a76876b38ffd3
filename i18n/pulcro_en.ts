<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="es">
<context>
    <name>AboutWindow</name>
    <message>
        <source>Acerca de Pulcro</source>
        <translation>About Pulcro</translation>
    </message>
    <message>
        <source>Versión %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Bloquea el teclado y el trackpad mientras los limpias, y muestra qué teclas ya están limpias.</source>
        <translation>Locks the keyboard and the trackpad while you clean them, and shows which keys are already clean.</translation>
    </message>
    <message>
        <source>Software libre con licencia MIT.</source>
        <translation>Free software under the MIT licence.</translation>
    </message>
    <message>
        <source>Página del proyecto</source>
        <translation>Project page</translation>
    </message>
    <message>
        <source>Nota de privacidad</source>
        <translation>Privacy note</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Empieza un bloqueo de limpieza enseguida.</source>
        <translation>Start a cleaning lock at once.</translation>
    </message>
    <message>
        <source>Bloquea el teclado y el trackpad mientras los limpias.</source>
        <translation>Locks the keyboard and trackpad while you wipe them clean.</translation>
    </message>
    <message>
        <source>Pulcro ya está abierto, pero no responde.</source>
        <translation>Pulcro is already running but does not answer.</translation>
    </message>
    <message>
        <source>Muestra esta ayuda.</source>
        <translation>Displays this help.</translation>
    </message>
    <message>
        <source>Muestra la versión de Pulcro.</source>
        <translation>Displays Pulcro&apos;s version.</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Opciones</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Teclado</source>
        <translation>Keyboard</translation>
    </message>
</context>
<context>
    <name>ContentViewModel</name>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>JIS</source>
        <translation>JIS</translation>
    </message>
    <message>
        <source>ANSI</source>
        <translation>ANSI</translation>
    </message>
    <message>
        <source>Bloqueo completo (pide la contraseña)</source>
        <translation>Complete lock (asks for the password)</translation>
    </message>
    <message>
        <source>Pantalla completa (sin contraseña)</source>
        <translation>Full screen (no password)</translation>
    </message>
</context>
<context>
    <name>DetectionPage</name>
    <message>
        <source>Bloquear teclado para la prueba</source>
        <translation>Lock keyboard for the test</translation>
    </message>
    <message>
        <source>Primero Pulcro necesita acceso al teclado.</source>
        <translation>Pulcro needs keyboard access first.</translation>
    </message>
</context>
<context>
    <name>DonePage</name>
    <message>
        <source>¡Todo listo!</source>
        <translation>All set!</translation>
    </message>
    <message>
        <source>Conceder acceso ahora</source>
        <translation>Grant access now</translation>
    </message>
</context>
<context>
    <name>FeaturesPage</name>
    <message>
        <source>¿Cómo funciona?</source>
        <translation>How does it work?</translation>
    </message>
</context>
<context>
    <name>FullScreenLockNotice</name>
    <message>
        <source>Siguen actuando el cambio de consola (Ctrl+Alt+F1…), SysRq y Super+Esc, que devuelve los atajos a GNOME.</source>
        <translation>Console switching (Ctrl+Alt+F1…), SysRq and Super+Esc, which gives the shortcuts back to GNOME, still act.</translation>
    </message>
    <message>
        <source>Siguen actuando el cambio de consola (Ctrl+Alt+F1…) y SysRq.</source>
        <translation>Console switching (Ctrl+Alt+F1…) and SysRq still act.</translation>
    </message>
</context>
<context>
    <name>HoldView</name>
    <message>
        <source>Pulcro: limpieza del teclado</source>
        <translation>Pulcro: keyboard cleaning</translation>
    </message>
    <message>
        <source>Teclado</source>
        <translation>Keyboard</translation>
    </message>
</context>
<context>
    <name>InhibitorHold</name>
    <message>
        <source>Pulcro termina la limpieza del teclado antes del reposo o el apagado.</source>
        <translation>Pulcro ends the keyboard cleaning before sleep or power-off.</translation>
    </message>
    <message>
        <source>Pulcro bloquea el teclado para limpiarlo: las teclas de encendido y reposo no actúan.</source>
        <translation>Pulcro locks the keyboard for cleaning: the power and sleep keys do nothing.</translation>
    </message>
</context>
<context>
    <name>InputAccessGuidance</name>
    <message>
        <source>Acceso al teclado</source>
        <translation>Keyboard access</translation>
    </message>
    <message>
        <source>Ver cómo conceder el acceso</source>
        <translation>See how to grant access</translation>
    </message>
    <message>
        <source>En esta sesión X11, Pulcro toma el teclado a través del propio servidor X: no hace falta ningún permiso.</source>
        <translation>In this X11 session Pulcro takes the keyboard through the X server itself: no permission is needed.</translation>
    </message>
    <message>
        <source>Nada que conceder — todo listo</source>
        <translation>Nothing to grant — all set</translation>
    </message>
    <message>
        <source>Tu usuario está en el grupo **input**: Pulcro bloquea el teclado sin pedir nada. Ese grupo deja que cualquier programa tuyo lea todo lo que escribes; una regla de polkit no tiene ese riesgo.</source>
        <translation>Your user is in the **input** group: Pulcro locks the keyboard without asking. That group lets any program of yours read everything you type; a polkit rule has no such risk.</translation>
    </message>
    <message>
        <source>Acceso directo — todo listo</source>
        <translation>Direct access — all set</translation>
    </message>
    <message>
        <source>Una regla de polkit permite que Pulcro bloquee el teclado sin pedir contraseña.</source>
        <translation>A polkit rule lets Pulcro lock the keyboard without asking for a password.</translation>
    </message>
    <message>
        <source>Permiso concedido — todo listo</source>
        <translation>Permission granted — all set</translation>
    </message>
    <message>
        <source>Al bloquear, el sistema pedirá la contraseña de un administrador para que Pulcro tome el teclado, y la recordará unos minutos. Una regla de polkit evita la pregunta.</source>
        <translation>When you lock, the system asks for an administrator&apos;s password so that Pulcro can take the keyboard, and remembers it for a few minutes. A polkit rule avoids the question.</translation>
    </message>
    <message>
        <source>Listo — la contraseña se pide al bloquear</source>
        <translation>Ready — the password is asked when you lock</translation>
    </message>
    <message>
        <source>El sistema no deja que Pulcro tome el teclado en esta sesión. Un administrador puede permitirlo con una regla de polkit o con el grupo **input**.</source>
        <translation>The system does not let Pulcro take the keyboard in this session. An administrator can allow it with a polkit rule or the **input** group.</translation>
    </message>
    <message>
        <source>La guía muestra la regla de polkit y los pasos del grupo **input**.</source>
        <translation>The guide shows the polkit rule and the steps for the **input** group.</translation>
    </message>
    <message>
        <source>Falta el guardián de entrada de Pulcro (**pulcro-input-guard**), que es quien toma el teclado.</source>
        <translation>Pulcro&apos;s input guard (**pulcro-input-guard**), which takes the keyboard, is missing.</translation>
    </message>
    <message>
        <source>Vuelve a instalar Pulcro con el paquete de tu distribución y ábrelo de nuevo.</source>
        <translation>Reinstall Pulcro from your distribution&apos;s package and open it again.</translation>
    </message>
    <message>
        <source>En esta sesión Wayland, Pulcro bloquea con su vista a pantalla completa, que retiene los atajos del escritorio: no hace falta ningún permiso. El cambio de consola y SysRq siguen actuando.</source>
        <translation>In this Wayland session, Pulcro locks with its full-screen view, which holds the desktop’s shortcuts: no permission is needed. Console switching and SysRq still act.</translation>
    </message>
</context>
<context>
    <name>KeySound</name>
    <message>
        <source>Click de teclado</source>
        <translation>Keyboard click</translation>
    </message>
    <message>
        <source>Click metálico</source>
        <translation>Metal click</translation>
    </message>
    <message>
        <source>Teclado (original)</source>
        <translation>Keyboard (original)</translation>
    </message>
    <message>
        <source>Metálico (original)</source>
        <translation>Metal (original)</translation>
    </message>
</context>
<context>
    <name>LinuxPlatform</name>
    <message>
        <source>Pulcro necesita una sesión gráfica (no hay DISPLAY ni WAYLAND_DISPLAY).</source>
        <translation>Pulcro needs a graphical session (no DISPLAY or WAYLAND_DISPLAY).</translation>
    </message>
    <message>
        <source>Pulcro no puede abrir la pantalla %1.</source>
        <translation>Pulcro cannot open the display %1.</translation>
    </message>
</context>
<context>
    <name>MenuQuitRow</name>
    <message>
        <source>Salir de Pulcro</source>
        <translation>Quit Pulcro</translation>
    </message>
</context>
<context>
    <name>MenuSection</name>
    <message>
        <source>Abierta</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Cerrada</source>
        <translation>Closed</translation>
    </message>
</context>
<context>
    <name>OnboardingForwardButton</name>
    <message>
        <source>Empezar a limpiar</source>
        <translation>Start cleaning</translation>
    </message>
    <message>
        <source>Confirmar</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Omitir</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Continuar sin permiso</source>
        <translation>Continue without permission</translation>
    </message>
    <message>
        <source>Continuar</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Siguiente</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>OnboardingView</name>
    <message>
        <source>Omitir introducción</source>
        <translation>Skip introduction</translation>
    </message>
    <message>
        <source>Volver</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>OptionsMenu</name>
    <message>
        <source>Bloquear trackpad</source>
        <translation>Lock trackpad</translation>
    </message>
    <message>
        <source>Sonido de teclas</source>
        <translation>Key sound</translation>
    </message>
    <message>
        <source>Tipo de sonido</source>
        <translation>Sound type</translation>
    </message>
    <message>
        <source>Volumen</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Teclas</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Reiniciar progreso</source>
        <translation>Reset progress</translation>
    </message>
    <message>
        <source>Ver introducción</source>
        <translation>Show introduction</translation>
    </message>
    <message>
        <source>Evaluar Pulcro</source>
        <translation>Rate Pulcro</translation>
    </message>
    <message>
        <source>Ajustes de Teclado…</source>
        <translation>Keyboard settings…</translation>
    </message>
    <message>
        <source>Color del chasis</source>
        <translation>Chassis color</translation>
    </message>
    <message>
        <source>Acceso al teclado…</source>
        <translation>Keyboard access…</translation>
    </message>
    <message>
        <source>Teclado</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>Bloqueo</source>
        <translation>Lock</translation>
    </message>
</context>
<context>
    <name>Pulcro</name>
    <message>
        <source>Automático</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Oscuras</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>Blancas</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Trackpad limpio</source>
        <translation>Trackpad clean</translation>
    </message>
    <message>
        <source>Pasa el dedo sobre el trackpad</source>
        <translation>Wipe across the trackpad</translation>
    </message>
    <message>
        <source>Trackpad</source>
        <translation>Trackpad</translation>
    </message>
    <message>
        <source>Space Gray</source>
        <translation>Space Gray</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>Midnight</source>
        <translation>Midnight</translation>
    </message>
    <message>
        <source>Starlight</source>
        <translation>Starlight</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>Gold</translation>
    </message>
    <message>
        <source>Sky Blue</source>
        <translation>Sky Blue</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <source>Bienvenido a Pulcro</source>
        <translation>Welcome to Pulcro</translation>
    </message>
    <message>
        <source>Bloquea el teclado y el trackpad de tu portátil para limpiarlos sin interrupciones ni activaciones accidentales.</source>
        <translation>Lock your laptop&apos;s keyboard and trackpad to clean them without interruptions or accidental presses.</translation>
    </message>
</context>
<context>
    <name>pulcro::ContentViewModel</name>
    <message>
        <source>Desbloquear</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>Bloquear teclado</source>
        <translation>Lock keyboard</translation>
    </message>
    <message>
        <source>Presiona **Esc** tres veces para desbloquear</source>
        <translation>Press **Esc** three times to unlock</translation>
    </message>
    <message>
        <source>· o haz clic en Desbloquear</source>
        <translation>· or click Unlock</translation>
    </message>
    <message>
        <source>Bloquea el teclado y empieza a limpiar</source>
        <translation>Lock the keyboard and start cleaning</translation>
    </message>
    <message numerus="yes">
        <source>Última sesión: %n teclas limpias</source>
        <translation>
            <numerusform>Last session: %n key cleaned</numerusform>
            <numerusform>Last session: %n keys cleaned</numerusform>
        </translation>
    </message>
    <message>
        <source>Acceso al teclado requerido</source>
        <translation>Keyboard access required</translation>
    </message>
    <message numerus="yes">
        <source>%1 de %n teclas limpias</source>
        <translation>
            <numerusform>%1 of %n key cleaned</numerusform>
            <numerusform>%1 of %n keys cleaned</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Automático (%1)</source>
        <translation>Automatic (%1)</translation>
    </message>
    <message>
        <source>Completo</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>Pantalla completa</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>¿Cómo quieres bloquear el teclado?</source>
        <translation>How do you want to lock the keyboard?</translation>
    </message>
</context>
<context>
    <name>pulcro::DetectionPageModel</name>
    <message>
        <source>Teclado bloqueado — presiona la fila superior</source>
        <translation>Keyboard locked — press the top row</translation>
    </message>
    <message>
        <source>Detectar teclas de hardware</source>
        <translation>Detect hardware keys</translation>
    </message>
    <message>
        <source>Presiona **todas las teclas de la fila superior** una por una. Las que respondan se ponen en verde. Las que no respondan son hardware puro y no se requerirán para el 100%.</source>
        <translation>Press **every key of the top row** one by one. Those that respond turn green. Those that don&apos;t are hardware-only and won&apos;t be required for 100%.</translation>
    </message>
    <message>
        <source>Las teclas F1, F2, F5 y F6 pueden activar funciones de hardware al presionarlas. Para detectarlas sin efectos secundarios, **bloquea el teclado** durante la prueba.</source>
        <translation>The F1, F2, F5 and F6 keys can trigger hardware functions when pressed. To detect them without side effects, **lock the keyboard** during the test.</translation>
    </message>
    <message>
        <source>Intenta presionar cada tecla de la fila superior…</source>
        <translation>Try pressing each key of the top row…</translation>
    </message>
    <message>
        <source>¡Todas responden! Toca Confirmar.</source>
        <translation>They all respond! Click Confirm.</translation>
    </message>
    <message numerus="yes">
        <source>%1 de %2 detectadas · %n son hardware puro.</source>
        <translation>
            <numerusform>%1 of %2 detected · %n is hardware-only.</numerusform>
            <numerusform>%1 of %2 detected · %n are hardware-only.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pulcro::LockSession</name>
    <message>
        <source>Teclado activo.</source>
        <translation>Keyboard active.</translation>
    </message>
    <message>
        <source>No se pudo iniciar el bloqueo.</source>
        <translation>The lock could not be started.</translation>
    </message>
    <message>
        <source>No se pudo abrir ningún teclado: no se bloqueó nada.</source>
        <translation>No keyboard could be opened: nothing was locked.</translation>
    </message>
    <message>
        <source>Teclado y trackpad bloqueados.</source>
        <translation>Keyboard and trackpad locked.</translation>
    </message>
    <message>
        <source>Teclado bloqueado.</source>
        <translation>Keyboard locked.</translation>
    </message>
    <message>
        <source>Bloqueo desactivado antes de reposo.</source>
        <translation>Lock ended before sleep.</translation>
    </message>
    <message>
        <source>Bloqueo desactivado por reposo de pantalla.</source>
        <translation>Lock ended because the screen went to sleep.</translation>
    </message>
    <message>
        <source>Bloqueo desactivado por cambio de sesión.</source>
        <translation>Lock ended because the session was switched.</translation>
    </message>
    <message>
        <source>Bloqueo desactivado antes de apagar o cerrar sesión.</source>
        <translation>Lock ended before power-off or log-out.</translation>
    </message>
    <message>
        <source>Pulcro no puede tomar el teclado en esta sesión: mira «Acceso al teclado…» en las opciones.</source>
        <translation>Pulcro may not take the keyboard in this session: see “Keyboard access…” in the options.</translation>
    </message>
    <message>
        <source>Esperando permiso…</source>
        <translation>Waiting for permission…</translation>
    </message>
    <message>
        <source>El sistema no autorizó el bloqueo: un administrador puede permitirlo (mira «Acceso al teclado…»).</source>
        <translation>The system did not authorise the lock: an administrator can allow it (see “Keyboard access…”).</translation>
    </message>
    <message>
        <source>Ningún agente de autenticación pudo pedir la contraseña: inicia el de tu escritorio o usa una regla de polkit.</source>
        <translation>No authentication agent could ask for the password: start your desktop&apos;s agent or use a polkit rule.</translation>
    </message>
    <message>
        <source>Se cerró la petición de contraseña: el teclado sigue activo. Bloquea de nuevo para reintentarlo.</source>
        <translation>The password request was closed: the keyboard stays active. Lock again to retry.</translation>
    </message>
    <message>
        <source>Otro programa tiene el teclado: ciérralo y vuelve a bloquear.</source>
        <translation>Another program holds the keyboard: close it and lock again.</translation>
    </message>
    <message>
        <source>Falta la parte de Pulcro que bloquea el teclado: vuelve a instalar Pulcro.</source>
        <translation>The part of Pulcro that locks the keyboard is missing: reinstall Pulcro.</translation>
    </message>
    <message>
        <source>El bloqueo terminó: otra ventana tomó el teclado.</source>
        <translation>The lock ended: another window took the keyboard.</translation>
    </message>
    <message>
        <source>Pulcro no puede tomar el teclado: falta su guardián de entrada. Vuelve a instalar Pulcro con el paquete de tu distribución.</source>
        <translation>Pulcro cannot take the keyboard: its input guard is missing. Reinstall Pulcro from your distribution’s package.</translation>
    </message>
    <message>
        <source>Pulcro no puede tomar el teclado: un administrador puede permitirlo con una regla de polkit o el grupo input (mira «Acceso al teclado…»).</source>
        <translation>Pulcro cannot take the keyboard: an administrator can allow it with a polkit rule or the input group (see “Keyboard access…”).</translation>
    </message>
    <message>
        <source>No se pudo bloquear: esta sesión no es la activa en este equipo. Bloquea desde la que se ve en la pantalla.</source>
        <translation>Could not lock: this session is not the active one on this computer. Lock from the one on the screen.</translation>
    </message>
    <message>
        <source>No se pudo bloquear: el servicio de sesiones del sistema (logind) no dijo qué sesión es la tuya. Inténtalo de nuevo.</source>
        <translation>Could not lock: the system&apos;s session service (logind) did not say which session is yours. Try again.</translation>
    </message>
</context>
<context>
    <name>pulcro::MenuBarPanelModel</name>
    <message>
        <source>Desbloquear teclado</source>
        <translation>Unlock keyboard</translation>
    </message>
    <message>
        <source>Bloquear teclado</source>
        <translation>Lock keyboard</translation>
    </message>
    <message>
        <source>OPCIONES</source>
        <translation>OPTIONS</translation>
    </message>
    <message>
        <source>Bloquear trackpad</source>
        <translation>Lock trackpad</translation>
    </message>
    <message>
        <source>Sonido de teclas</source>
        <translation>Key sound</translation>
    </message>
    <message>
        <source>Tipo de sonido</source>
        <translation>Sound type</translation>
    </message>
    <message>
        <source>Volumen</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>APARIENCIA</source>
        <translation>APPEARANCE</translation>
    </message>
    <message>
        <source>Teclas</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Evaluar Pulcro</source>
        <translation>Rate Pulcro</translation>
    </message>
    <message>
        <source>Buscar actualizaciones…</source>
        <translation>Check for updates…</translation>
    </message>
    <message>
        <source>Salir de Pulcro</source>
        <translation>Quit Pulcro</translation>
    </message>
    <message>
        <source>Acceso al teclado requerido</source>
        <translation>Keyboard access required</translation>
    </message>
    <message>
        <source>Color del chasis</source>
        <translation>Chassis color</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>pulcro::MenuStatusHeaderModel</name>
    <message>
        <source>Teclado bloqueado</source>
        <translation>Keyboard locked</translation>
    </message>
    <message>
        <source>Teclado activo</source>
        <translation>Keyboard active</translation>
    </message>
    <message>
        <source>Esc × 3 para desbloquear</source>
        <translation>Esc × 3 to unlock</translation>
    </message>
    <message>
        <source>Listo para limpiar</source>
        <translation>Ready to clean</translation>
    </message>
    <message>
        <source>Limpieza</source>
        <translation>Cleaning</translation>
    </message>
</context>
<context>
    <name>pulcro::OnboardingViewModel</name>
    <message>
        <source>Pulcro está configurado. Bloquea el teclado cuando quieras limpiarlo y ve tu progreso en tiempo real.</source>
        <translation>Pulcro is set up. Lock the keyboard whenever you want to clean it and watch your progress in real time.</translation>
    </message>
    <message>
        <source>Bloquea el teclado</source>
        <translation>Lock the keyboard</translation>
    </message>
    <message>
        <source>Un clic desactiva todo el input para que puedas limpiar sin preocupaciones.</source>
        <translation>One click turns off all input so you can clean without worry.</translation>
    </message>
    <message>
        <source>Progreso en tiempo real</source>
        <translation>Progress in real time</translation>
    </message>
    <message>
        <source>El teclado virtual muestra exactamente qué teclas ya limpiaste, una por una.</source>
        <translation>The on-screen keyboard shows exactly which keys you have cleaned, one by one.</translation>
    </message>
    <message>
        <source>Protege el trackpad</source>
        <translation>Protect the trackpad</translation>
    </message>
    <message>
        <source>Bloquea también el trackpad integrado para una limpieza sin toques accidentales.</source>
        <translation>Lock the built-in trackpad too, for a clean without accidental touches.</translation>
    </message>
    <message>
        <source>Desbloqueo instantáneo</source>
        <translation>Instant unlock</translation>
    </message>
    <message>
        <source>Presiona Esc tres veces seguidas para desbloquear en cualquier momento.</source>
        <translation>Press Esc three times in a row to unlock at any time.</translation>
    </message>
    <message>
        <source>Podrás explorar la app, pero el bloqueo no funcionará hasta que Pulcro tenga acceso al teclado.</source>
        <translation>You can explore the app, but the lock won&apos;t work until Pulcro has keyboard access.</translation>
    </message>
</context>
<context>
    <name>pulcro::PulcroApp</name>
    <message>
        <source>Pulcro sigue en la bandeja del sistema</source>
        <translation>Pulcro is still in the system tray</translation>
    </message>
    <message>
        <source>Cerrar la ventana no cierra Pulcro. Haz clic en su icono de la bandeja para volver a abrirla o para salir.</source>
        <translation>Closing the window does not close Pulcro. Click its tray icon to open the window again or to quit.</translation>
    </message>
</context>
<context>
    <name>pulcro::TrayItem</name>
    <message>
        <source>Abrir Pulcro</source>
        <translation>Open Pulcro</translation>
    </message>
    <message>
        <source>Acerca de Pulcro</source>
        <translation>About Pulcro</translation>
    </message>
    <message>
        <source>Buscar actualizaciones…</source>
        <translation>Check for updates…</translation>
    </message>
    <message>
        <source>Salir de Pulcro</source>
        <translation>Quit Pulcro</translation>
    </message>
</context>
</TS>
