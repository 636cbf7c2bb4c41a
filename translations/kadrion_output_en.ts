<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>Calc</name>
    <message>
        <source>Профили проверки установки:
</source>
        <translation>Installation check profiles:
</translation>
    </message>
    <message>
        <source>Стандарты номеров:
</source>
        <translation>Plate standards:
</translation>
    </message>
    <message>
        <source>%1 (см. kadrion-calc --help)</source>
        <translation>%1 (see kadrion-calc --help)</translation>
    </message>
    <message>
        <source>стандартный ввод: %1</source>
        <translation>standard input: %1</translation>
    </message>
    <message>
        <source>не удалось прочитать стандартный ввод</source>
        <translation>cannot read standard input</translation>
    </message>
    <message>
        <source>не удалось прочитать %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>не удалось создать папку %1</source>
        <translation>cannot create folder %1</translation>
    </message>
    <message>
        <source>рассчитано строк: %1</source>
        <translation>rows computed: %1</translation>
    </message>
    <message>
        <source>не удалось вывести результат</source>
        <translation>cannot write the result</translation>
    </message>
    <message>
        <source>файл площадки «%1»: %2</source>
        <translation>site file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Камеры каталога:
</source>
        <translation>Catalogue cameras:
</translation>
    </message>
    <message>
        <source>Профили по стандарту %1:
</source>
        <translation>Profiles of standard %1:
</translation>
    </message>
    <message>
        <source>строк с неверными параметрами: %1 из %2 (почему — в столбце message)</source>
        <translation>rows with invalid parameters: %1 of %2 (the message column says why)</translation>
    </message>
    <message>
        <source>--%1 -: двоичный файл не выводится в терминал; направьте стандартный вывод в файл или в канал</source>
        <translation>--%1 -: a binary file is not written to a terminal; redirect standard output to a file or a pipe</translation>
    </message>
</context>
<context>
    <name>CheckTexts</name>
    <message>
        <source>Резкость при диафрагме %1 и фокусировке на %2 м: дифракция одна размывает больше кружка нерезкости, резко нигде.</source>
        <translation>Sharpness at aperture %1 focused at %2 m: diffraction alone blurs more than the circle of confusion, nothing is sharp.</translation>
    </message>
    <message>
        <source>%1 м</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>бесконечности</source>
        <translation>infinity</translation>
    </message>
    <message>
        <source>Резкость при диафрагме %1 и фокусировке на %2 м: от %3 м до %4 по оси камеры, зона резкая.</source>
        <translation>Sharpness at aperture %1 focused at %2 m: from %3 m to %4 along the camera axis, the zone is sharp.</translation>
    </message>
    <message>
        <source>Резкость при диафрагме %1 и фокусировке на %2 м: от %3 м до %4 по оси камеры, зона не резкая.</source>
        <translation>Sharpness at aperture %1 focused at %2 m: from %3 m to %4 along the camera axis, the zone is not sharp.</translation>
    </message>
    <message>
        <source>Свет: до дальней точки %1 м, разница яркости %2 ступени</source>
        <translation>Light: %1 m to the far point, brightness difference %2 stops</translation>
    </message>
    <message>
        <source>, подсветка %1 м достаёт</source>
        <translation>, the %1 m illuminator reaches</translation>
    </message>
    <message>
        <source>, подсветка %1 м не достаёт</source>
        <translation>, the %1 m illuminator does not reach</translation>
    </message>
    <message>
        <source>, угол наблюдения до %1°</source>
        <translation>, observation angle up to %1°</translation>
    </message>
    <message>
        <source>, угол входа до %1°</source>
        <translation>, entrance angle up to %1°</translation>
    </message>
    <message>
        <source> (стандарт испытывает плёнку номера при %1°)</source>
        <translation> (the standard tests the plate sheeting at %1°)</translation>
    </message>
    <message>
        <source>Камера: %1 × %2, %3, %4 кадр/с</source>
        <translation>Camera: %1 × %2, %3, %4 fps</translation>
    </message>
    <message>
        <source> (%1 полей/с)</source>
        <translation> (%1 fields/s)</translation>
    </message>
    <message>
        <source>; объектив по расчёту, F = %1 мм</source>
        <translation>; lens as calculated, F = %1 mm</translation>
    </message>
    <message>
        <source>; объектив %1 (по расчёту %2 мм)</source>
        <translation>; lens %1 (calculated %2 mm)</translation>
    </message>
    <message>
        <source>; объектив %1, выставлен на %2 мм (по расчёту %3 мм)</source>
        <translation>; lens %1, set to %2 mm (calculated %3 mm)</translation>
    </message>
    <message>
        <source>выдержка не длиннее %1 с</source>
        <translation>shutter no longer than %1 s</translation>
    </message>
    <message>
        <source>лучшая фокусировка на %1 м, при ней зона резкая с диафрагмой до %2</source>
        <translation>best focus at %1 m, where the zone is sharp up to aperture %2</translation>
    </message>
    <message>
        <source>лучшая фокусировка на %1 м, при ней зона резкая с диафрагмой от %2 до %3</source>
        <translation>best focus at %1 m, where the zone is sharp at aperture %2 to %3</translation>
    </message>
    <message>
        <source>лучшая фокусировка на %1 м, но и при ней зона резкой не будет ни с какой диафрагмой</source>
        <translation>best focus at %1 m, but even there no aperture makes the zone sharp</translation>
    </message>
    <message>
        <source>Подсказки: %1.</source>
        <translation>Hints: %1.</translation>
    </message>
    <message>
        <source>Резкость по толщине штриха при диафрагме %1 и фокусировке на %2 м: пятно нерезкости везде шире штриха, резко нигде.</source>
        <translation>Sharpness by the stroke width at aperture %1 focused at %2 m: the blur spot is wider than the stroke everywhere, nothing is sharp.</translation>
    </message>
    <message>
        <source>объектива</source>
        <translation>the lens</translation>
    </message>
    <message>
        <source>Резкость по толщине штриха при диафрагме %1 и фокусировке на %2 м: от %3 до %4 м по оси камеры, зона в кадре резкая.</source>
        <translation>Sharpness by the stroke width at aperture %1 focused at %2 m: from %3 to %4 m along the camera axis, the zone in frame is sharp.</translation>
    </message>
    <message>
        <source>Резкость по толщине штриха при диафрагме %1 и фокусировке на %2 м: от %3 до %4 м по оси камеры, зона в кадре не резкая.</source>
        <translation>Sharpness by the stroke width at aperture %1 focused at %2 m: from %3 to %4 m along the camera axis, the zone in frame is not sharp.</translation>
    </message>
    <message>
        <source>, матрица %1 × %2 мм (пиксель %3 × %4 мкм)</source>
        <translation>, sensor %1 × %2 mm (pixel %3 × %4 µm)</translation>
    </message>
    <message>
        <source>; объектив по расчёту, F = %1 мм (поле расчёта на этой матрице)</source>
        <translation>; lens as calculated, F = %1 mm (the plan&apos;s field on this sensor)</translation>
    </message>
</context>
<context>
    <name>CliBatch</name>
    <message>
        <source>во входных данных нет строки заголовка</source>
        <translation>the input has no header row</translation>
    </message>
    <message>
        <source>неизвестный столбец «%1» в заголовке (столбец %2); допустимы: %3</source>
        <translation>unknown column &quot;%1&quot; in the header (column %2); allowed: %3</translation>
    </message>
    <message>
        <source>столбец «%1» повторяется в заголовке (столбец %2)</source>
        <translation>column &quot;%1&quot; is repeated in the header (column %2)</translation>
    </message>
    <message>
        <source>лишнее значение «%1» в столбце %2 без заголовка</source>
        <translation>extra value &quot;%1&quot; in column %2, which has no header</translation>
    </message>
    <message>
        <source>неизвестный формат матрицы «%1» (допустимы %2)</source>
        <translation>unknown sensor format &quot;%1&quot; (allowed: %2)</translation>
    </message>
    <message>
        <source>столбец «%1»: ожидается 1 или 0 (да или нет), а не «%2»</source>
        <translation>column &quot;%1&quot;: 1 or 0 (yes or no) expected, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>нет профиля «%1» (есть: %2)</source>
        <translation>no profile &quot;%1&quot; (there are: %2)</translation>
    </message>
    <message>
        <source>нет стандарта номера «%1» (есть: %2)</source>
        <translation>no plate standard &quot;%1&quot; (there are: %2)</translation>
    </message>
    <message>
        <source>неверная выдержка «%1» (нужно 1/1000 или секунды, например 0.002)</source>
        <translation>bad shutter &quot;%1&quot; (use 1/1000 or seconds, e.g. 0.002)</translation>
    </message>
    <message>
        <source>неверный объектив «%1» (нужно фокусное расстояние в мм, например 12, или диапазон 2.8-12)</source>
        <translation>bad lens &quot;%1&quot; (use a focal length in mm, e.g. 12, or a range 2.8-12)</translation>
    </message>
    <message>
        <source>неверная развёртка «%1» (нужно progressive или interlaced)</source>
        <translation>bad scan &quot;%1&quot; (use progressive or interlaced)</translation>
    </message>
    <message>
        <source>столбец «%1»: нужно неотрицательное число, а не «%2»</source>
        <translation>column &quot;%1&quot;: a number of 0 or more is needed, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>столбец «%1»: нужно положительное число, а не «%2»</source>
        <translation>column &quot;%1&quot;: a positive number is needed, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>неверный размер схемы «%1» (нужно ШИРИНАxВЫСОТА в пикселях, от 1 до 8192, например 621x368)</source>
        <translation>bad scheme size &quot;%1&quot; (use WIDTHxHEIGHT in pixels, 1 to 8192, e.g. 621x368)</translation>
    </message>
    <message>
        <source>Неверно заданы параметры</source>
        <translation>Invalid parameters</translation>
    </message>
    <message>
        <source>строка %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>не удалось записать результат</source>
        <translation>cannot write the result</translation>
    </message>
    <message>
        <source>значений в строке: %1, а столбцов в заголовке: %2</source>
        <translation>the row has %1 values, the header %2 columns</translation>
    </message>
    <message>
        <source>%1 (похоже, строка разделена знаком %2, а заголовок — знаком %3)</source>
        <translation>%1 (the row seems split by %2 and the header by %3)</translation>
    </message>
    <message>
        <source>табуляции</source>
        <translation>a tab</translation>
    </message>
    <message>
        <source>никогда</source>
        <translation>never</translation>
    </message>
    <message>
        <source>входные данные больше %1 МиБ: разделите файл на части</source>
        <translation>the input is larger than %1 MiB: split the file</translation>
    </message>
    <message>
        <source>входные данные не в UTF-8: прочитаны как Windows-1251</source>
        <translation>the input is not UTF-8: read as Windows-1251</translation>
    </message>
    <message>
        <source>строка %1: кавычка открыта и не закрыта до конца файла; ни одна строка не рассчитана</source>
        <translation>line %1: a quote is opened and never closed; no row was computed</translation>
    </message>
    <message>
        <source>%1 и ещё %2</source>
        <translation>%1 and %2 more</translation>
    </message>
    <message>
        <source>столбец «%1»: неверное значение «%2» (%3)</source>
        <translation>column &quot;%1&quot;: wrong value &quot;%2&quot; (%3)</translation>
    </message>
    <message>
        <source>во входных данных с меткой UTF-8 есть байты не UTF-8 (номера строк: %2): они заменены знаком «%1»</source>
        <translation>the input marked as UTF-8 has bytes that are not UTF-8 (line numbers: %2): they are replaced by &quot;%1&quot;</translation>
    </message>
    <message>
        <source>входные данные прочитаны как UTF-8, но в некоторых строках есть байты не UTF-8 (номера строк: %2): они заменены знаком «%1»</source>
        <translation>the input was read as UTF-8, but some lines have bytes that are not UTF-8 (line numbers: %2): they are replaced by &quot;%1&quot;</translation>
    </message>
    <message>
        <source>входные данные в %3 прочитаны, но некоторые знаки в них неверны (номера строк: %2): они заменены знаком «%1»</source>
        <translation>the input in %3 was read, but some characters in it are wrong (line numbers: %2): they are replaced by &quot;%1&quot;</translation>
    </message>
    <message>
        <source>нет камеры «%1» (есть: %2)</source>
        <translation>no camera &quot;%1&quot; (there are: %2)</translation>
    </message>
    <message>
        <source>неизвестный оптический формат «%1» (допустимы %2)</source>
        <translation>unknown optical format &quot;%1&quot; (%2 allowed)</translation>
    </message>
</context>
<context>
    <name>CliCheckOptions</name>
    <message>
        <source>неверный объектив --lens %1 (нужно фокусное расстояние в мм, например 12, или диапазон 2.8-12; не больше %2 мм)</source>
        <translation>bad lens --lens %1 (use a focal length in mm, e.g. 12, or a range 2.8-12; at most %2 mm)</translation>
    </message>
    <message>
        <source>неверная развёртка --scan %1 (нужно progressive или interlaced)</source>
        <translation>bad scan --scan %1 (use progressive or interlaced)</translation>
    </message>
    <message>
        <source>неверная выдержка --shutter %1 (нужно 1/1000 или секунды, например 0.002; от 1/1000000 до %2 с)</source>
        <translation>bad shutter --shutter %1 (use 1/1000 or seconds, e.g. 0.002; from 1/1000000 to %2 s)</translation>
    </message>
    <message>
        <source>неверное значение --%1 %2 (нужно неотрицательное число не больше %3, например 2.8)</source>
        <translation>bad value --%1 %2 (use a number from 0 to %3, e.g. 2.8)</translation>
    </message>
    <message>
        <source>неверное значение --%1 %2 (нужно положительное число не больше %3, например 2.8)</source>
        <translation>bad value --%1 %2 (use a positive number up to %3, e.g. 2.8)</translation>
    </message>
    <message>
        <source>профили и стандарты номеров, затем выход</source>
        <translation>list the profiles and plate standards, then exit</translation>
    </message>
    <message>
        <source>нет профиля %1 (есть: %2)</source>
        <translation>no profile %1 (there are: %2)</translation>
    </message>
    <message>
        <source>нет стандарта номера %1 (есть: %2)</source>
        <translation>no plate standard %1 (there are: %2)</translation>
    </message>
    <message>
        <source>неверное значение --%1 %2 (%3)</source>
        <translation>invalid value --%1 %2 (%3)</translation>
    </message>
    <message>
        <source>--camera: нужен код или название камеры (kadrion-calc --list-cameras)</source>
        <translation>--camera: a camera&apos;s id or name is needed (kadrion-calc --list-cameras)</translation>
    </message>
    <message>
        <source>неизвестный оптический формат --sensor-format %1 (допустимы %2; матрица 4:3 - например 1/3@4:3)</source>
        <translation>unknown optical format --sensor-format %1 (%2 allowed; a 4:3 sensor e.g. 1/3@4:3)</translation>
    </message>
    <message>
        <source>камеры каталога, затем выход</source>
        <translation>the catalogue&apos;s cameras, then exit</translation>
    </message>
    <message>
        <source>подбор камеры: каждая камера каталога на этой площадке, лучшие первыми (в JSON - член ranking)</source>
        <translation>choosing a camera: every catalogue camera at this site, the best first (in JSON the member ranking)</translation>
    </message>
    <message>
        <source>нет камеры %1 (есть: %2)</source>
        <translation>no camera %1 (there are: %2)</translation>
    </message>
    <message>
        <source>номера читаются: front - спереди, у машин, идущих к камере (тогда проверяются фары), rear - сзади (front)</source>
        <translation>plates read: front - on vehicles approaching the camera (the headlights are then checked), rear - from behind (front)</translation>
    </message>
    <message>
        <source>сторона</source>
        <translation>side</translation>
    </message>
    <message>
        <source>неверная сторона номера --plate-side %1 (нужно front или rear)</source>
        <translation>wrong plate side --plate-side %1 (front or rear is needed)</translation>
    </message>
</context>
<context>
    <name>CliChecks</name>
    <message>
        <source>; что изменить: %1</source>
        <translation>; what to change: %1</translation>
    </message>
    <message>
        <source>Профиль: %1; номер: %2</source>
        <translation>Profile: %1; plate: %2</translation>
    </message>
    <message>
        <source>Точки (от опоры по земле):</source>
        <translation>Points (from the pole along the ground):</translation>
    </message>
    <message>
        <source>Выдержка %1 с</source>
        <translation>Shutter %1 s</translation>
    </message>
    <message>
        <source>Правило: ближняя / оптимальная / дальняя; предел; итог</source>
        <translation>Rule: near / optimum / far; limit; result</translation>
    </message>
    <message>
        <source>Проверка установки:</source>
        <translation>Installation check:</translation>
    </message>
    <message>
        <source>Выдержка %1 с (авто)</source>
        <translation>Shutter %1 s (auto)</translation>
    </message>
    <message>
        <source>Выдержка %1 с (расчётная)</source>
        <translation>Shutter %1 s (as calculated)</translation>
    </message>
    <message>
        <source>Что изменить:</source>
        <translation>What to change:</translation>
    </message>
</context>
<context>
    <name>CliLaneOptions</name>
    <message>
        <source>Число полос (1–6), нумерация от опоры; по умолчанию 1.</source>
        <translation>Number of lanes (1–6), counted from the pole; default 1.</translation>
    </message>
    <message>
        <source>Ближний к опоре край дороги от опоры, м; по умолчанию h − B/2 (траектория по центру полосы 1).</source>
        <translation>Road edge nearest the pole, distance from the pole, m; default h − B/2 (the path runs along the middle of lane 1).</translation>
    </message>
    <message>
        <source>Высота центра номера над дорогой, м; по умолчанию 0.5.</source>
        <translation>Height of the plate&apos;s centre above the road, m; default 0.5.</translation>
    </message>
    <message>
        <source>Класс машины, которая может закрыть номер (см. --list-vehicles); по умолчанию все.</source>
        <translation>Class of the vehicle that may hide the plate (see --list-vehicles); default all.</translation>
    </message>
    <message>
        <source>Показать классы машин и выйти.</source>
        <translation>List the vehicle classes and exit.</translation>
    </message>
    <message>
        <source>неверное число полос --lanes %1 (нужно целое от %2 до %3)</source>
        <translation>bad number of lanes --lanes %1 (use a whole number from %2 to %3)</translation>
    </message>
    <message>
        <source>неверный край дороги --road-edge %1 (нужно число метров от −%2 до %2, например 0.5)</source>
        <translation>bad road edge --road-edge %1 (use metres from −%2 to %2, e.g. 0.5)</translation>
    </message>
    <message>
        <source>неверная высота номера --plate-height %1 (нужно число метров от 0 до %2, например 0.5)</source>
        <translation>bad plate height --plate-height %1 (use metres from 0 to %2, e.g. 0.5)</translation>
    </message>
    <message>
        <source>пустой класс машины --vehicle (см. --list-vehicles)</source>
        <translation>empty vehicle class --vehicle (see --list-vehicles)</translation>
    </message>
    <message>
        <source>класс машины --vehicle %1 не найден (есть: %2)</source>
        <translation>vehicle class --vehicle %1 not found (there are: %2)</translation>
    </message>
    <message>
        <source>Классы машин (высота × ширина × длина):</source>
        <translation>Vehicle classes (height × width × length):</translation>
    </message>
    <message>
        <source>%1 × %2 × %3 м</source>
        <translation>%1 × %2 × %3 m</translation>
    </message>
</context>
<context>
    <name>CliLanes</name>
    <message>
        <source>Полосы (край дороги %1 м от опоры, номер на высоте %2 м):</source>
        <translation>Lanes (road edge %1 m from the pole, plate at %2 m height):</translation>
    </message>
    <message>
        <source>полоса %1 (%2 м, расчётная): </source>
        <translation>lane %1 (%2 m, planned): </translation>
    </message>
    <message>
        <source>полоса %1 (%2 м): </source>
        <translation>lane %1 (%2 m): </translation>
    </message>
    <message>
        <source>%1–%2 м (путь %3 м), %4</source>
        <translation>%1–%2 m (path %3 m), %4</translation>
    </message>
    <message>
        <source>Дистанция до машины впереди (ближняя / оптимальная / дальняя точка):</source>
        <translation>Distance to the vehicle ahead (near / optimum / far point):</translation>
    </message>
    <message>
        <source>никогда</source>
        <translation>never</translation>
    </message>
    <message>
        <source>%1 м</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source> (%1 с)</source>
        <translation> (%1 s)</translation>
    </message>
    <message>
        <source>Закрывают номер в оптимальной точке (положение переднего бампера):</source>
        <translation>Hide the plate at the optimum point (front bumper position):</translation>
    </message>
    <message>
        <source>%1 в полосе %2: %3–%4 м (%5 м, %6 с)</source>
        <translation>%1 in lane %2: %3–%4 m (%5 m, %6 s)</translation>
    </message>
    <message>
        <source>%1 в полосе %2: %3–%4 м (%5 м)</source>
        <translation>%1 in lane %2: %3–%4 m (%5 m)</translation>
    </message>
    <message>
        <source>Машины в других полосах номер в оптимальной точке не закрывают.</source>
        <translation>Vehicles in other lanes do not hide the plate at the optimum point.</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source>файл</source>
        <translation>file</translation>
    </message>
    <message>
        <source>текст</source>
        <translation>text</translation>
    </message>
    <message>
        <source>папка</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>формат</source>
        <translation>format</translation>
    </message>
    <message>
        <source>ОТ:ДО</source>
        <translation>FROM:TO</translation>
    </message>
    <message>
        <source>строка с коэффициентом масштабирования в оценке</source>
        <translation>add the scaling factor line to the rating</translation>
    </message>
    <message>
        <source>размер схемы дороги, по которой измеряется dL</source>
        <translation>size of the road scheme dL is measured on</translation>
    </message>
    <message>
        <source>результат одним объектом JSON (с --batch: по строке JSON на площадку)</source>
        <translation>the result as one JSON object (with --batch: one JSON line per site)</translation>
    </message>
    <message>
        <source>изображение с камеры в PNG (размер --camera-size)</source>
        <translation>the camera image as PNG (size --camera-size)</translation>
    </message>
    <message>
        <source>таблица вычисленных параметров в PNG (размер --table-size)</source>
        <translation>the table of computed parameters as PNG (size --table-size)</translation>
    </message>
    <message>
        <source>схема дороги в PNG (размер --scheme-size)</source>
        <translation>the road scheme as PNG (size --scheme-size)</translation>
    </message>
    <message>
        <source>в JSON: для каждого нарисованного вида каждая надпись и её прямоугольник в пикселях (left, top, right, bottom) в порядке рисования</source>
        <translation>JSON: for each drawn view, every text and its rectangle in pixels (left, top, right, bottom) in drawing order</translation>
    </message>
    <message>
        <source>размер изображения с камеры</source>
        <translation>size of the camera image</translation>
    </message>
    <message>
        <source>размер таблицы</source>
        <translation>size of the table</translation>
    </message>
    <message>
        <source>карта выполнимости H x L в PNG (размер --map-size)</source>
        <translation>the H x L feasibility map as PNG (size --map-size)</translation>
    </message>
    <message>
        <source>размер карты</source>
        <translation>size of the map</translation>
    </message>
    <message>
        <source>диапазон высоты H на карте, м (%1:%2)</source>
        <translation>range of the height H on the map, m (%1:%2)</translation>
    </message>
    <message>
        <source>диапазон расстояния L на карте, м (от max(начало H, %1) до %2)</source>
        <translation>range of the distance L on the map, m (from max(H start, %1) to %2)</translation>
    </message>
    <message>
        <source>число клеток карты: по L x по H (%1x%2)</source>
        <translation>map cells: along L x along H (%1x%2)</translation>
    </message>
    <message>
        <source>эта справка (также -h, -?)</source>
        <translation>this help (also -h, -?)</translation>
    </message>
    <message>
        <source>язык вывода, справки и сообщений: ru (русский, по умолчанию) или en (английский)</source>
        <translation>language of the output, help and messages: ru (Russian, the default) or en (English)</translation>
    </message>
    <message>
        <source>версия программы и Qt (также -v, -V)</source>
        <translation>program and Qt version (also -v, -V)</translation>
    </message>
    <message>
        <source>отчёт PDF: исходные данные, результаты, предупреждения, изображение с камеры и схема дороги</source>
        <translation>PDF report: inputs, results, warnings, camera image and road scheme</translation>
    </message>
    <message>
        <source>название площадки в отчёте</source>
        <translation>the site&apos;s name in the report</translation>
    </message>
    <message>
        <source>рассчитать каждую строку файла CSV (- стандартный ввод); заголовок называет столбцы именами параметров и name</source>
        <translation>compute each row of a CSV file (- for standard input); the header names the columns by option names and name</translation>
    </message>
    <message>
        <source>результаты --batch в файл (иначе в стандартный вывод)</source>
        <translation>--batch results to a file (else to standard output)</translation>
    </message>
    <message>
        <source>отчёт PDF для каждой строки --batch</source>
        <translation>a PDF report for each --batch row</translation>
    </message>
    <message>
        <source>взять параметры из файла площадки (*.kadrion); заданные здесь параметры важнее</source>
        <translation>take the parameters from a site file (*.kadrion); options given here win</translation>
    </message>
    <message>
        <source>записать площадку с итоговыми параметрами в файл</source>
        <translation>write the site with the resulting parameters to a file</translation>
    </message>
    <message>
        <source>неизвестный параметр: --%1</source>
        <translation>unknown option: --%1</translation>
    </message>
    <message>
        <source>нет значения у параметра --%1</source>
        <translation>missing value for option --%1</translation>
    </message>
    <message>
        <source>параметр --%1 не принимает значения</source>
        <translation>option --%1 takes no value</translation>
    </message>
    <message>
        <source>неизвестный язык --lang %1 (допустимы ru, en)</source>
        <translation>unknown language --lang %1 (use ru or en)</translation>
    </message>
    <message>
        <source>лишний аргумент: %1</source>
        <translation>unexpected argument: %1</translation>
    </message>
    <message>
        <source>файл площадки «%1»: пропущено %2</source>
        <translation>site file &quot;%1&quot;: left out %2</translation>
    </message>
    <message>
        <source>неизвестный формат матрицы: %1 (допустимы %2)</source>
        <translation>unknown sensor format: %1 (allowed: %2)</translation>
    </message>
    <message>
        <source>неверный размер --%1 %2 (нужно ШИРИНАxВЫСОТА в пикселях, от 1 до %3, например 621x368)</source>
        <translation>bad size --%1 %2 (use WIDTHxHEIGHT in pixels, 1 to %3, e.g. 621x368)</translation>
    </message>
    <message>
        <source>--text-boxes нужен файл и хотя бы один --render-*</source>
        <translation>--text-boxes needs a file and at least one --render-*</translation>
    </message>
    <message>
        <source>--%1 не действует вместе с --batch: параметры каждой строки берутся из её столбцов</source>
        <translation>--%1 does not work with --batch: each row takes its parameters from its columns</translation>
    </message>
    <message>
        <source>--verify-corners не действует вместе с --batch: кадр снят одной камерой</source>
        <translation>--verify-corners does not work with --batch: a frame comes from one camera</translation>
    </message>
    <message>
        <source>--batch: нужен файл CSV или - для стандартного ввода</source>
        <translation>--batch: a CSV file is needed, or - for standard input</translation>
    </message>
    <message>
        <source>--%1 действует только вместе с --batch</source>
        <translation>--%1 works only with --batch</translation>
    </message>
    <message>
        <source>--report: нужно имя файла PDF</source>
        <translation>--report: a PDF file name is needed</translation>
    </message>
    <message>
        <source>неверный размер --map-size %1 (нужно ШИРИНАxВЫСОТА в пикселях, от 1 до %2, например 640x440)</source>
        <translation>bad size --map-size %1 (use WIDTHxHEIGHT in pixels, 1 to %2, e.g. 640x440)</translation>
    </message>
    <message>
        <source>неверный диапазон --%1 %2 (нужно ОТ:ДО в метрах, ОТ меньше ДО, ДО не больше %3, например %4)</source>
        <translation>bad range --%1 %2 (use FROM:TO in metres, FROM below TO, TO at most %3, e.g. %4)</translation>
    </message>
    <message>
        <source>неверная сетка --map-grid %1 (нужно СТОЛБЦЫxСТРОКИ, всего от 1 до %2 клеток, например 120x80)</source>
        <translation>bad grid --map-grid %1 (use COLUMNSxROWS, 1 to %2 cells in all, e.g. 120x80)</translation>
    </message>
    <message>
        <source>неверный диапазон --map-h %1: без --map-l расстояние L на карте начинается от начала H (%2 м) и кончается на %3 м; задайте и --map-l</source>
        <translation>bad range --map-h %1: without --map-l the map&apos;s L starts at the start of H (%2 m) and ends at %3 m; give --map-l too</translation>
    </message>
    <message>
        <source>--%1: карта выводится только в --map ФАЙЛ или в --json</source>
        <translation>--%1: the map is written only to --map FILE or in --json</translation>
    </message>
    <message>
        <source>карта: %1</source>
        <translation>map: %1</translation>
    </message>
    <message>
        <source>Использование: kadrion-calc [параметры]

Один расчёт установки камеры распознавания номеров, как его выполняет главное окно
Kadrion. Без параметров - значения первого запуска программы.
Числа пишутся так же, как в полях окна (десятичный разделитель - точка или запятая).
Каждый параметр со значением принимается в виде --H 2 и --H=2.

Параметры установки:
</source>
        <translation>Usage: kadrion-calc [options]

One calculation of a licence-plate recognition camera installation, as the Kadrion
main window makes it. Without options: the values of the program&apos;s first run.
Numbers are written as in the window&apos;s fields (decimal point or comma).
Every option with a value is taken as --H 2 and as --H=2.

Installation parameters:
</translation>
    </message>
    <message>
        <source>
Вывод:
</source>
        <translation>
Output:
</translation>
    </message>
    <message>
        <source>
Карта выполнимости (любой из этих параметров; в JSON - член map):
</source>
        <translation>
Feasibility map (any of these options; in JSON: the map member):
</translation>
    </message>
    <message>
        <source>
Проверка установки (в JSON всегда, в тексте - если задан любой из этих параметров):
</source>
        <translation>
Installation check (always in JSON; in text when any of these options is given):
</translation>
    </message>
    <message>
        <source>Свои профили - файлы *.json в папке profiles рядом с файлом настроек.

Полосы и помехи (в JSON - члены lanes и occlusion, в тексте - таблица; если задан любой
из этих параметров):
</source>
        <translation>Own profiles: *.json files in the profiles folder next to the settings file.

Lanes and obstructions (in JSON: the lanes and occlusion members, in text: a table; when any
of these options is given):
</translation>
    </message>
    <message>
        <source>Свои классы машин - файлы *.json в папке vehicles рядом с файлом настроек.

Проверка по кадру (в JSON - член verify, в тексте - таблица; если заданы углы):
</source>
        <translation>Own vehicle classes: *.json files in the vehicles folder next to the settings file.

Frame check (in JSON: the verify member, in text: a table; when the corners are given):
</translation>
    </message>
    <message>
        <source>Углы номера в пикселях кадра определяют, где был номер относительно камеры; рядом -
значения плана на том же расстоянии по земле.

Расчёт многих площадок:
</source>
        <translation>The plate&apos;s corners in the frame&apos;s pixels tell where the plate was from the camera; beside
them, the plan&apos;s values at the same ground distance.

Many sites at once:
</translation>
    </message>
    <message>
        <source>Столбцы --batch: %1; пропущенный столбец или пустая ячейка - значение первого запуска (для проверки установки - параметры командной строки); разделитель - запятая, точка с запятой или табуляция.</source>
        <translation>--batch columns: %1; a missing column or an empty cell takes the first-run value (for the installation check, the command line&apos;s options); the delimiter is a comma, semicolon or tab.</translation>
    </message>
    <message>
        <source>
Код возврата: 0 - расчёт выполнен, 1 - параметры неверны (сообщение выведено;
с --batch - хотя бы в одной строке), 2 - ошибка в командной строке,
3 - не удалось записать результат.
</source>
        <translation>
Exit status: 0 - computed, 1 - invalid parameters (the message is printed;
with --batch: in at least one row), 2 - command line error,
3 - the result could not be written.
</translation>
    </message>
    <message>
        <source>площадка не прочитана: %1</source>
        <translation>site not read: %1</translation>
    </message>
    <message>
        <source>параметр --%1 задан больше одного раза</source>
        <translation>option --%1 given more than once</translation>
    </message>
    <message>
        <source>--%1: нужно имя папки</source>
        <translation>--%1: a folder name is needed</translation>
    </message>
    <message>
        <source>--%1: нужно имя файла</source>
        <translation>--%1: a file name is needed</translation>
    </message>
    <message>
        <source>; матрица установленной камеры задаётся --sensor-format, --sensor-mm или --pixel-um</source>
        <translation>; the installed camera&apos;s sensor is set by --sensor-format, --sensor-mm or --pixel-um</translation>
    </message>
    <message>
        <source>--rank-cameras не действует вместе с --batch: камеры подбираются для одной площадки</source>
        <translation>--rank-cameras does not work with --batch: cameras are chosen for one site</translation>
    </message>
    <message>
        <source>Свои камеры - файлы *.json в папке cameras рядом с файлом настроек; камера
каталога задаёт установленную камеру, заданные здесь параметры важнее.
</source>
        <translation>Your own cameras are *.json files in the cameras folder beside the settings file; a catalogue
camera sets the installed camera, the settings given here take precedence.
</translation>
    </message>
    <message>
        <source>стандартный ввод</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>--%1 - и --%2 -: в стандартный вывод идёт только один файл</source>
        <translation>--%1 - and --%2 -: only one file can go to standard output</translation>
    </message>
    <message>
        <source>--json и --%1 -: в стандартный вывод идёт что-то одно</source>
        <translation>--json and --%1 -: only one of them can go to standard output</translation>
    </message>
    <message>
        <source>--sun, --sun-calendar и --time не действуют вместе с --batch: солнце считается для одной площадки</source>
        <translation>--sun, --sun-calendar and --time do not work with --batch: the sun is computed for one site</translation>
    </message>
    <message>
        <source>Файл «-» - стандартный вывод (PNG и PDF - не в терминал), у --site и --batch - стандартный ввод.
</source>
        <translation>File &quot;-&quot;: standard output (PNG and PDF not to a terminal); for --site and --batch: standard input.
</translation>
    </message>
    <message>
        <source>
Место площадки и солнце (в JSON - член sun, в тексте - периоды и часы в год):
</source>
        <translation>
The site&apos;s place and the sun (in JSON: the sun member, in text: the periods and the hours a year):
</translation>
    </message>
    <message>
        <source>
Вид с камеры (кадр и номер крупно, PNG):
</source>
        <translation>
Camera view (the frame and the plate magnified, PNG):
</translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation>the file is too large</translation>
    </message>
</context>
<context>
    <name>CliRanking</name>
    <message>
        <source>Подбор камеры:</source>
        <translation>Choosing a camera:</translation>
    </message>
    <message>
        <source>в каталоге нет камер</source>
        <translation>the catalogue has no cameras</translation>
    </message>
    <message>
        <source>расчёт не выполнен: камеры не сравнить</source>
        <translation>the calculation failed: the cameras cannot be compared</translation>
    </message>
    <message>
        <source>F %1 мм</source>
        <translation>F %1 mm</translation>
    </message>
</context>
<context>
    <name>CliRender</name>
    <message>
        <source>Файл «%1» не записан: картинка %2 x %3 не помещается в память</source>
        <translation>File &quot;%1&quot; not written: a %2 x %3 picture does not fit in memory</translation>
    </message>
    <message>
        <source>Файл «%1» не записан: не удалось закодировать PNG</source>
        <translation>File &quot;%1&quot; not written: PNG encoding failed</translation>
    </message>
</context>
<context>
    <name>CliReport</name>
    <message>
        <source>Неверно заданы параметры</source>
        <translation>Invalid parameters</translation>
    </message>
    <message>
        <source>Предупреждения и рекомендации:</source>
        <translation>Warnings and advice:</translation>
    </message>
</context>
<context>
    <name>CliSunOptions</name>
    <message>
        <source>Широта и долгота площадки одной строкой, как их копирует карта: «55.7522, 37.6156»; годятся и градусы, минуты, секунды с N/S/E/W.</source>
        <translation>The site&apos;s latitude and longitude in one text, as a map copies them: &quot;55.7522, 37.6156&quot;; degrees, minutes and seconds with N/S/E/W work too.</translation>
    </message>
    <message>
        <source>Широта, градусы (юг со знаком минус или S).</source>
        <translation>Latitude, degrees (south with a minus sign or S).</translation>
    </message>
    <message>
        <source>Долгота, градусы (запад со знаком минус или W).</source>
        <translation>Longitude, degrees (west with a minus sign or W).</translation>
    </message>
    <message>
        <source>Высота площадки над уровнем моря, м; по умолчанию 0.</source>
        <translation>The site&apos;s height above the sea, m; default 0.</translation>
    </message>
    <message>
        <source>Часовой пояс IANA, например Europe/Moscow; по умолчанию системный. Переход на летнее время - по правилам пояса.</source>
        <translation>IANA time zone, e.g. Europe/Moscow; the system&apos;s by default. Daylight saving follows the zone&apos;s rules.</translation>
    </message>
    <message>
        <source>Куда смотрит камера: азимут оптической оси в плане, градусы от севера по часовой стрелке.</source>
        <translation>Where the camera looks: the heading of its optical axis seen from above, degrees from north, clockwise.</translation>
    </message>
    <message>
        <source>Куда едут машины к камере: азимут, градусы от севера по часовой стрелке (вместо --heading; направление камеры следует из её поворота к траектории).</source>
        <translation>Where the traffic drives towards the camera: the heading, degrees from north, clockwise (instead of --heading; the camera&apos;s heading follows from its pan towards the track).</translation>
    </message>
    <message>
        <source>С какой стороны дороги опора для водителя, едущего к камере: right или left; по умолчанию right.</source>
        <translation>The side of the road the pole stands on for a driver coming towards the camera: right or left; default right.</translation>
    </message>
    <message>
        <source>Момент для положения солнца, ISO 8601 со смещением, например 2003-10-17T12:30:30-07:00; без смещения - время пояса площадки.</source>
        <translation>The instant for the sun&apos;s place, ISO 8601 with an offset, e.g. 2003-10-17T12:30:30-07:00; without an offset, the site&apos;s local time.</translation>
    </message>
    <message>
        <source>Давление воздуха для рефракции, мбар; по умолчанию 1010.</source>
        <translation>Air pressure for the refraction, mbar; default 1010.</translation>
    </message>
    <message>
        <source>Температура воздуха для рефракции, °C; по умолчанию 10.</source>
        <translation>Air temperature for the refraction, °C; default 10.</translation>
    </message>
    <message>
        <source>ΔT = TT − UT, с; по умолчанию 69 (измеренное значение 2020-х годов).</source>
        <translation>ΔT = TT − UT, s; default 69 (the value measured in the 2020s).</translation>
    </message>
    <message>
        <source>Солнце против камеры за год: когда оно в кадре, у края кадра, за номером и когда номер даёт блик (в JSON - член sun).</source>
        <translation>The sun against the camera over the year: when it is in the frame, near the frame&apos;s edge, behind the plate, and when the plate reflects it (in JSON: the sun member).</translation>
    </message>
    <message>
        <source>Год для --sun; по умолчанию год --time, иначе текущий.</source>
        <translation>The year for --sun; by default the year of --time, else the current one.</translation>
    </message>
    <message>
        <source>Нарисовать календарь солнца за год в файл PNG.</source>
        <translation>Draw the year&apos;s sun calendar into a PNG file.</translation>
    </message>
    <message>
        <source>неверное место --place %1 (нужны широта и долгота, например «55.7522, 37.6156»)</source>
        <translation>bad place --place %1 (use latitude and longitude, e.g. &quot;55.7522, 37.6156&quot;)</translation>
    </message>
    <message>
        <source>неверная широта --lat %1 (нужны градусы от −90 до 90, например 55.7522)</source>
        <translation>bad latitude --lat %1 (use degrees from −90 to 90, e.g. 55.7522)</translation>
    </message>
    <message>
        <source>неверная долгота --lon %1 (нужны градусы от −180 до 180, например 37.6156)</source>
        <translation>bad longitude --lon %1 (use degrees from −180 to 180, e.g. 37.6156)</translation>
    </message>
    <message>
        <source>--lat задана без --lon</source>
        <translation>--lat given without --lon</translation>
    </message>
    <message>
        <source>--lon задана без --lat</source>
        <translation>--lon given without --lat</translation>
    </message>
    <message>
        <source>неверная высота --elevation %1 (нужно число метров от −500 до 9000)</source>
        <translation>bad elevation --elevation %1 (use metres from −500 to 9000)</translation>
    </message>
    <message>
        <source>неизвестный часовой пояс --tz %1 (нужно имя IANA, например Europe/Moscow)</source>
        <translation>unknown time zone --tz %1 (use an IANA name, e.g. Europe/Moscow)</translation>
    </message>
    <message>
        <source>неверный азимут --%1 %2 (нужны градусы от 0 до 360 от севера по часовой стрелке)</source>
        <translation>bad heading --%1 %2 (use degrees from 0 to 360, from north clockwise)</translation>
    </message>
    <message>
        <source>неверная сторона опоры --pole-side %1 (нужно right или left)</source>
        <translation>bad pole side --pole-side %1 (use right or left)</translation>
    </message>
    <message>
        <source>неверное значение --%1 %2 (%3)</source>
        <translation>invalid value --%1 %2 (%3)</translation>
    </message>
    <message>
        <source>нужно от 0 до 1200 мбар</source>
        <translation>use 0 to 1200 mbar</translation>
    </message>
    <message>
        <source>нужно от −90 до 60 °C</source>
        <translation>use −90 to 60 °C</translation>
    </message>
    <message>
        <source>нужно от −1000 до 1000 с</source>
        <translation>use −1000 to 1000 s</translation>
    </message>
    <message>
        <source>неверное время --time %1 (нужно ISO 8601, например 2003-10-17T12:30:30-07:00)</source>
        <translation>bad time --time %1 (use ISO 8601, e.g. 2003-10-17T12:30:30-07:00)</translation>
    </message>
    <message>
        <source>неверный год --sun-year %1 (нужно от 1900 до 2200)</source>
        <translation>bad year --sun-year %1 (use 1900 to 2200)</translation>
    </message>
    <message>
        <source>--sun-calendar: нужно имя файла PNG</source>
        <translation>--sun-calendar: a PNG file name is needed</translation>
    </message>
    <message>
        <source>для солнца нужно место площадки: --place или --lat и --lon</source>
        <translation>the sun needs the site&apos;s place: --place, or --lat and --lon</translation>
    </message>
    <message>
        <source>для --sun нужно направление камеры: --heading или --road-heading</source>
        <translation>--sun needs the camera&apos;s direction: --heading or --road-heading</translation>
    </message>
</context>
<context>
    <name>CliSunReport</name>
    <message>
        <source>для солнца нужно место площадки: --place или --lat и --lon</source>
        <translation>the sun needs the site&apos;s place: --place, or --lat and --lon</translation>
    </message>
    <message>
        <source>солнце не рассчитано: камера не наведена (расчёт не выполнен) или не задано направление</source>
        <translation>sun not computed: the camera is not aimed (the calculation failed) or no direction is given</translation>
    </message>
    <message>
        <source>солнце не рассчитано: неверные данные места</source>
        <translation>sun not computed: invalid place data</translation>
    </message>
    <message>
        <source>Солнце %1: зенит %2°, азимут %3°
</source>
        <translation>Sun at %1: zenith %2°, azimuth %3°
</translation>
    </message>
    <message>
        <source>Солнце против камеры в %1 году (время %2):
</source>
        <translation>The sun against the camera in %1 (time zone %2):
</translation>
    </message>
    <message>
        <source>Файл «%1» не записан: %2</source>
        <translation>File &quot;%1&quot; not written: %2</translation>
    </message>
</context>
<context>
    <name>CliVerify</name>
    <message>
        <source>по кадру</source>
        <translation>frame</translation>
    </message>
    <message>
        <source>по плану</source>
        <translation>plan</translation>
    </message>
    <message>
        <source>разница</source>
        <translation>difference</translation>
    </message>
    <message>
        <source>План не доходит до этого расстояния: сравнивать не с чем</source>
        <translation>The plan does not reach this distance: nothing to compare with</translation>
    </message>
    <message>
        <source>Проверка по кадру:</source>
        <translation>Frame check:</translation>
    </message>
</context>
<context>
    <name>CliVerifyOptions</name>
    <message>
        <source>Проверка по кадру: углы номера в пикселях кадра «x1,y1;x2,y2;x3,y3;x4,y4» (левый верхний, правый верхний, правый нижний, левый нижний).</source>
        <translation>Frame check: the plate&apos;s corners in the frame&apos;s pixels &quot;x1,y1;x2,y2;x3,y3;x4,y4&quot; (top left, top right, bottom right, bottom left).</translation>
    </message>
    <message>
        <source>Кадр (PNG или JPEG), на котором отмечены углы: его размер пересчитывается к разрешению камеры.</source>
        <translation>The frame (PNG or JPEG) the corners were marked on: its size is scaled to the camera&apos;s resolution.</translation>
    </message>
    <message>
        <source>файл</source>
        <translation>file</translation>
    </message>
    <message>
        <source>Размер кадра с углами, «ШxВ», если он не равен разрешению камеры.</source>
        <translation>Size of the frame with the corners, &quot;WxH&quot;, if it differs from the camera&apos;s resolution.</translation>
    </message>
    <message>
        <source>%1 задаётся только вместе с --verify-corners</source>
        <translation>%1 is given only with --verify-corners</translation>
    </message>
    <message>
        <source>--verify-image и --image-size вместе не задаются: размер берётся из кадра</source>
        <translation>--verify-image and --image-size do not go together: the size is taken from the frame</translation>
    </message>
    <message>
        <source>неверные углы --verify-corners «%1»: %2</source>
        <translation>bad corners --verify-corners &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>неверный размер кадра --image-size %1 (нужно «ШxВ» в пикселях, например 1920x1080)</source>
        <translation>bad frame size --image-size %1 (use &quot;WxH&quot; in pixels, e.g. 1920x1080)</translation>
    </message>
    <message>
        <source>кадр --verify-image «%1» не открыть: %2</source>
        <translation>cannot open the frame --verify-image &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>кадр --verify-image «%1» не читается как PNG или JPEG</source>
        <translation>the frame --verify-image &quot;%1&quot; does not read as PNG or JPEG</translation>
    </message>
</context>
<context>
    <name>CliViewOptions</name>
    <message>
        <source>вид с камеры в PNG: кадр в разрешении установленной камеры, номер смазан по проверке</source>
        <translation>the camera view as PNG: the frame at the installed camera&apos;s resolution, the plate blurred as the checks compute</translation>
    </message>
    <message>
        <source>файл</source>
        <translation>file</translation>
    </message>
    <message>
        <source>номер из вида с камеры крупно в PNG: по пикселям, со смазом и без</source>
        <translation>the plate from the camera view magnified as PNG: pixel by pixel, with blur and without</translation>
    </message>
    <message>
        <source>расстояние по земле от опоры до номера для вида, м (оптимальная точка)</source>
        <translation>ground distance from the pole to the plate for the view, m (the optimum point)</translation>
    </message>
    <message>
        <source>%1 не действует вместе с --batch: вид строится для одной площадки</source>
        <translation>%1 does not work with --batch: the view is drawn for one site</translation>
    </message>
    <message>
        <source>--view-at задаётся только вместе с --render-view или --view-crop</source>
        <translation>--view-at is given only with --render-view or --view-crop</translation>
    </message>
    <message>
        <source>--%1: нужно имя файла PNG</source>
        <translation>--%1: a PNG file name is needed</translation>
    </message>
    <message>
        <source>неверное расстояние --view-at %1 (нужно число метров, 0 или больше)</source>
        <translation>bad distance --view-at %1 (use metres, 0 or more)</translation>
    </message>
</context>
<context>
    <name>CliViewRender</name>
    <message>
        <source>вид с камеры на %1 м не построен: %2</source>
        <translation>camera view at %1 m not drawn: %2</translation>
    </message>
    <message>
        <source>вид с камеры не построен: %1</source>
        <translation>camera view not drawn: %1</translation>
    </message>
    <message>
        <source>Файл «%1» не записан: кадр %2 x %3 не помещается в память</source>
        <translation>File &quot;%1&quot; not written: a %2 x %3 frame does not fit in memory</translation>
    </message>
    <message>
        <source>Файл «%1» не записан: номер в этой точке не виден камере</source>
        <translation>File &quot;%1&quot; not written: the camera does not see the plate at this point</translation>
    </message>
</context>
<context>
    <name>Print</name>
    <message>
        <source>Lumvero-Кадрион.pdf</source>
        <translation>Lumvero-Kadrion.pdf</translation>
    </message>
    <message>
        <source>Lumvero Кадрион - Снимок программы </source>
        <translation>Lumvero Kadrion - Program snapshot </translation>
    </message>
    <message>
        <source>Снимок не распечатан!</source>
        <translation>Snapshot not printed!</translation>
    </message>
</context>
<context>
    <name>ReportPdf</name>
    <message>
        <source>Lumvero Кадрион · страница %1</source>
        <translation>Lumvero Kadrion · page %1</translation>
    </message>
    <message>
        <source>Проверка установки</source>
        <translation>Installation check</translation>
    </message>
    <message>
        <source>Правило</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>Предел</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>Оценка</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Что изменить:</source>
        <translation>What to change:</translation>
    </message>
    <message>
        <source>Полосы и помехи</source>
        <translation>Lanes and obstructions</translation>
    </message>
    <message>
        <source>Край дороги %1 м от опоры, номер на высоте %2 м над дорогой.</source>
        <translation>Road edge %1 m from the pole, plate %2 m above the road.</translation>
    </message>
    <message>
        <source>%1–%2 м</source>
        <translation>%1–%2 m</translation>
    </message>
    <message>
        <source>%1 (расчётная)</source>
        <translation>%1 (planned)</translation>
    </message>
    <message>
        <source>Полоса</source>
        <translation>Lane</translation>
    </message>
    <message>
        <source>Читаемый участок</source>
        <translation>Readable stretch</translation>
    </message>
    <message>
        <source>Кадров</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <source>никогда</source>
        <translation>never</translation>
    </message>
    <message>
        <source>Машина впереди</source>
        <translation>Vehicle ahead</translation>
    </message>
    <message>
        <source>Просвет в оптимальной, м</source>
        <translation>Gap at the optimum, m</translation>
    </message>
    <message>
        <source>В потоке</source>
        <translation>In traffic</translation>
    </message>
    <message>
        <source>В пробке</source>
        <translation>In a queue</translation>
    </message>
    <message>
        <source>Проверка по кадру</source>
        <translation>Frame check</translation>
    </message>
    <message>
        <source>Кадр: %1</source>
        <translation>Frame: %1</translation>
    </message>
    <message>
        <source>Кадр «%1» не прочитан: показана только таблица.</source>
        <translation>Frame &quot;%1&quot; not read: only the table is shown.</translation>
    </message>
    <message>
        <source>План не доходит до этого расстояния: сравнивать не с чем.</source>
        <translation>The plan does not reach this distance: nothing to compare with.</translation>
    </message>
    <message>
        <source>Величина</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>По кадру</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>По плану</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Разница</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Итог по кадру: %1.</source>
        <translation>Frame check result: %1.</translation>
    </message>
    <message>
        <source>Расчёт установки камеры распознавания номеров</source>
        <translation>Licence-plate recognition camera installation</translation>
    </message>
    <message>
        <source>Площадка: %1</source>
        <translation>Site: %1</translation>
    </message>
    <message>
        <source>без названия</source>
        <translation>untitled</translation>
    </message>
    <message>
        <source>Дата: %1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>Исходные данные</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Неверно заданы параметры</source>
        <translation>Invalid parameters</translation>
    </message>
    <message>
        <source>Предупреждения и рекомендации</source>
        <translation>Warnings and advice</translation>
    </message>
    <message>
        <source>Предупреждений расчёта нет.</source>
        <translation>No calculation warnings.</translation>
    </message>
    <message>
        <source>Нет.</source>
        <translation>None.</translation>
    </message>
    <message>
        <source>%1 Подробности — в разделе «Проверка установки».</source>
        <translation>%1 Details are in the &quot;Installation check&quot; section.</translation>
    </message>
    <message>
        <source>Изображение с камеры и схема установки</source>
        <translation>Camera image and installation sketch</translation>
    </message>
    <message>
        <source>Изображение с камеры</source>
        <translation>Camera image</translation>
    </message>
    <message>
        <source>Схема установки</source>
        <translation>Installation sketch</translation>
    </message>
    <message>
        <source>Схема дороги</source>
        <translation>Road scheme</translation>
    </message>
    <message>
        <source>Расчёт предполагает ровную дорогу, движение номера по прямой со смещением h от опоры и высоту камеры H над уровнем номера; путь dL измерен по схеме дороги %1 × %2 пикс, как в окне программы.</source>
        <translation>The calculation assumes a level road, the plate moving straight at offset h from the pole and the camera at height H above the plate; the path dL is measured on a %1 × %2 px road scheme, as in the program&apos;s window.</translation>
    </message>
    <message>
        <source> Проверка установки - по правилам профиля «%1» для номеров стандарта «%2»; пиксели на метр - поперёк изображения.</source>
        <translation> The installation check follows the rules of profile &quot;%1&quot; for &quot;%2&quot; plates; pixels per metre are across the image.</translation>
    </message>
    <message>
        <source>Площадка</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Файл «%1» не записан: %2</source>
        <translation>File &quot;%1&quot; not written: %2</translation>
    </message>
    <message>
        <source>Lumvero Кадрион</source>
        <translation>Lumvero Kadrion</translation>
    </message>
    <message>
        <source>Расчёт установки камеры</source>
        <translation>Camera installation calculation</translation>
    </message>
    <message>
        <source>Расчёт установки камеры: %1</source>
        <translation>Camera installation calculation: %1</translation>
    </message>
    <message>
        <source>PDF не создан</source>
        <translation>PDF not created</translation>
    </message>
    <message>
        <source>Отчёт сохранен: </source>
        <translation>Report saved: </translation>
    </message>
    <message>
        <source>Отчёт не сохранен!</source>
        <translation>Report not saved!</translation>
    </message>
    <message>
        <source>Чтобы номера читались:</source>
        <translation>For the plates to be read:</translation>
    </message>
    <message>
        <source>Профиль распознавания: «%1»; стандарт номера: «%2»; выдержка %3.</source>
        <translation>Recognition profile: &quot;%1&quot;; plate standard: &quot;%2&quot;; shutter %3.</translation>
    </message>
    <message>
        <source>Подбор камеры</source>
        <translation>Choosing a camera</translation>
    </message>
    <message>
        <source>Каждая камера каталога — при лучшей установке объектива и автоматической выдержке.</source>
        <translation>Each camera of the catalogue at its best lens setting and the automatic shutter.</translation>
    </message>
    <message>
        <source>читаются</source>
        <translation>read</translation>
    </message>
    <message>
        <source>не читаются</source>
        <translation>not read</translation>
    </message>
    <message>
        <source>Камера</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Ответ</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>Участок</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Причина</source>
        <translation>Cause</translation>
    </message>
    <message>
        <source>F, мм</source>
        <translation>F, mm</translation>
    </message>
</context>
<context>
    <name>ReportSun</name>
    <message>
        <source>Солнце против камеры в %1 году</source>
        <translation>The sun against the camera in %1</translation>
    </message>
    <message>
        <source>Место: %1; время: %2; %3.</source>
        <translation>Place: %1; time zone: %2; %3.</translation>
    </message>
    <message>
        <source>и ещё периодов: %1</source>
        <translation>and more periods: %1</translation>
    </message>
    <message>
        <source>, %1 м над морем</source>
        <translation>, %1 m above the sea</translation>
    </message>
    <message>
        <source>камера смотрит на азимут %1°</source>
        <translation>camera heading %1°</translation>
    </message>
    <message>
        <source>машины едут к камере на азимут %1°, опора слева</source>
        <translation>traffic heading %1° towards the camera, pole on the left</translation>
    </message>
    <message>
        <source>машины едут к камере на азимут %1°, опора справа</source>
        <translation>traffic heading %1° towards the camera, pole on the right</translation>
    </message>
</context>
<context>
    <name>ReportView</name>
    <message>
        <source>%1 точка: нет такой точки на траектории</source>
        <translation>%1 point: no such point on the track</translation>
    </message>
    <message>
        <source>%1 точка: %2</source>
        <translation>%1 point: %2</translation>
    </message>
    <message>
        <source>%1 точка, %2 м от опоры: символ %3 пикс, смаз %4 пикс, пятно %5 пикс</source>
        <translation>%1 point, %2 m from the pole: character %3 px, blur %4 px, spot %5 px</translation>
    </message>
    <message>
        <source>Вид с камеры</source>
        <translation>Camera view</translation>
    </message>
</context>
<context>
    <name>SaveFlow</name>
    <message>
        <source>Отчёт PDF</source>
        <translation>PDF report</translation>
    </message>
</context>
<context>
    <name>Snapshot</name>
    <message>
        <source>Файл «%1» не записан: Нет изображения</source>
        <translation>File &quot;%1&quot; not written: No image</translation>
    </message>
    <message>
        <source>Изображение не закодировано в JPEG</source>
        <translation>The image could not be encoded as JPEG</translation>
    </message>
    <message>
        <source>Lumvero-Кадрион[</source>
        <translation>Lumvero-Kadrion[</translation>
    </message>
    <message>
        <source>Снимок сохранен: </source>
        <translation>Snapshot saved: </translation>
    </message>
    <message>
        <source>Снимок не сохранен!</source>
        <translation>Snapshot not saved!</translation>
    </message>
</context>
</TS>
