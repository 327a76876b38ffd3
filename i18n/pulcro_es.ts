<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="es">
<context>
    <name>pulcro::ContentViewModel</name>
    <message numerus="yes">
        <source>Última sesión: %n teclas limpias</source>
        <translation>
            <numerusform>Última sesión: %n tecla limpia</numerusform>
            <numerusform>Última sesión: %n teclas limpias</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 de %n teclas limpias</source>
        <translation>
            <numerusform>%1 de %n tecla limpia</numerusform>
            <numerusform>%1 de %n teclas limpias</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pulcro::DetectionPageModel</name>
    <message numerus="yes">
        <source>%1 de %2 detectadas · %n son hardware puro.</source>
        <translation>
            <numerusform>%1 de %2 detectadas · %n es hardware puro.</numerusform>
            <numerusform>%1 de %2 detectadas · %n son hardware puro.</numerusform>
        </translation>
    </message>
</context>
</TS>
