<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>wayvista::AboutBox</name>
    <message>
        <source>About %1</source>
        <translation>Acerca de %1</translation>
    </message>
</context>
<context>
    <name>wayvista::SettingsView</name>
    <message>
        <source>Distances in miles</source>
        <translation>Distancias en millas</translation>
    </message>
</context>
<context>
    <name>wayvista::AppCommands</name>
    <message>
        <source>&amp;Bucket List</source>
        <translation>&amp;Lista de deseos</translation>
    </message>
    <message>
        <source>Show &amp;List</source>
        <translation>Ver &amp;lista</translation>
    </message>
</context>
</TS>
